#!/usr/bin/env python3
"""Writes workspace/Texts.h, workbench/WindowTexts.h and tests/workspace/TextsTable.inc from the
lists below.

Every Korean text of the program is kept here once, in UTF-8: the core's messages in CORE_TEXTS,
the window's captions in WINDOW_TEXTS. Each header holds the code page 949 bytes the program
works with (both in namespace Txt), and the test table the UTF-8 text each must decode to.
Run: python3 tools/texts.py
"""
import pathlib

# The core's messages and titles: workspace/Texts.h, for the assembler, the loader, the machine,
# the files and the batch tools (the window shows many of them too).
CORE_TEXTS = [
    # assembler messages
    ("HexCalcError", " hex 연산 오류 : "),
    ("ErrorPrefix", "Error "),
    ("LineSuffix", "번 라인 "),
    ("DuplicateLabel", "같은 이름의 LABEL이 재 사용 되었습니다. "),
    ("ByteOperandError", "BYTE 피연산자 에러"),
    ("InvalidOpcode", "유효하지 않은 OPCODE : "),
    ("NotFoundSuffix", "이 없습니다."),
    ("UndefinedInEqu", "가 정의되지 않았습니다. EQU에서..."),
    ("UndefinedInBase", "가 정의되지 않았습니다. BASE에서..."),
    ("LiteralFormatError", "리터럴 형식 에러 =C'~~~' 또는 =X'~~~' 형태가 아님"),
    ("EquWithoutLabel", "EQU에 LABEL이 없습니다."),
    ("WordOutOfRange", "WORD 값 범위 초과 : "),
    ("OperandOutOfRange", "피연산자 값 범위 초과 : "),
    ("AddressOutOfRange", "주소 지정 범위 초과 : "),
    ("BadRegister", "잘못된 레지스터 : "),
    ("ErrorTotal", "Error 총 "),
    ("ErrorTotalSuffix", "개"),
    ("ProgramLength", "목적코드 길이 : "),
    ("Pass1NotDone", "Pass 1 이 올바르게 실행되지 않았습니다"),
    ("NoStart", "START 가 없습니다."),
    ("OpTableMissing", "OPTABLE.TAB 파일이 존재하지 않습니다"),
    ("ErrorMessageTitle", "ERROR Message"),
    ("AssemblerTitle", "어셈블러"),
    ("Undefined", "가 정의되지 않았습니다."),
    ("InvalidLabel", "유효하지 않은 LABEL : "),
    ("MissingOperand", "에 피연산자가 없습니다."),
    ("NoExtendedForm", "4형식으로 쓸 수 없는 명령어 : "),
    ("SizeOutOfRange", " 값 범위 초과 : "),
    ("MemoryOverflow", "주소가 FFFFF를 넘었습니다 : "),
    ("StartNotFirst", "START는 프로그램의 첫 문장에만 올 수 있습니다."),
    ("BadExpression", "잘못된 수식 : "),
    ("NotRelocatable", "절대값도 상대값도 아닌 수식 : "),
    ("NotAbsolute", "절대값이어야 하는 피연산자 : "),
    ("OrgWithoutReturn", "ORG로 돌아갈 위치가 없습니다."),
    ("CsectWithoutName", "CSECT에 이름이 없습니다."),
    ("BadExternalName", "잘못된 외부 이름 : "),
    ("ExternalNeedsFormat4", "외부 참조는 4형식이나 WORD에만 쓸 수 있습니다 : "),
    ("BadBlockName", "잘못된 블록 이름 : "),
    # table titles
    ("SymTitleLabel", "LABEL"),
    ("TitleAddress", "주소"),
    ("TitleValue", "값"),
    ("TitleFlag", "FLAG"),
    ("LitTitleLiteral", "리터럴"),
    ("ModTitleStart", "시작 주소"),
    ("ModTitleLength", "길이"),
    ("ModTitleDisp", "변위"),
    ("OpTitleMnemonic", "명령어"),
    ("OpTitleOperands", "인자"),
    ("OpTitleFormat", "형식"),
    ("OpTitleOpcode", "OPCODE"),
    ("OpTitleEffect", "영향"),
    # the SIC mode: what the SIC machine does not have, named with the line
    ("SicNoInstruction", "SIC 모드에서 쓸 수 없는 명령어 (SIC/XE 전용) : "),
    ("SicNoExtended", "SIC 모드에서 쓸 수 없는 4형식 : "),
    ("SicNoImmediate", "SIC 모드에서 쓸 수 없는 즉시 주소 지정 (#) : "),
    ("SicNoIndirect", "SIC 모드에서 쓸 수 없는 간접 주소 지정 (@) : "),
    ("SicNoLiteral", "SIC 모드에서 쓸 수 없는 리터럴 : "),
    ("SicNoDirective", "SIC 모드에서 쓸 수 없는 지시어 (SIC/XE 전용) : "),
    # the explanation of one statement ("코드 설명"), from its record
    ("ExplainNoLine", "설명할 라인이 없습니다 : "),
    ("ExplainBlank", "빈 라인입니다. 어셈블러는 건너뜁니다."),
    ("ExplainComment", "주석 라인입니다. 목적 코드를 만들지 않습니다."),
    ("ExplainLocation", "위치 (LOCCTR) : "),
    ("ExplainBlock", "블록 "),
    ("ExplainSection", "제어 섹션 "),
    ("ExplainInstruction", "명령어 "),
    ("ExplainOpcode", " : OPCODE "),
    ("ExplainFormatSuffix", "형식"),
    ("ExplainFormat1", "1형식 : OPCODE 한 바이트뿐입니다."),
    ("ExplainFormat2", "2형식 : OPCODE 다음 두 자리가 레지스터 번호입니다 : "),
    ("ExplainExtended", "+ 가 붙어 4형식입니다 : 주소 필드가 20비트라서 PC나 BASE 없이 주소 전체가 들어갑니다 (e=1)."),
    ("ExplainSimple", "단순 주소 지정 (n=1 i=1) : 목표 주소의 내용이 피연산자입니다."),
    ("ExplainImmediate", "# : 즉시 주소 지정 (n=0 i=1) : 주소 필드의 값이 곧 피연산자입니다."),
    ("ExplainIndirect", "@ : 간접 주소 지정 (n=1 i=0) : 목표 주소에 든 값이 피연산자의 주소입니다."),
    ("ExplainIndexed", ",X : 인덱스 주소 지정 (x=1) : 실행할 때 X 레지스터의 값이 목표 주소에 더해집니다."),
    ("ExplainTarget", "목표 주소 : "),
    ("ExplainValue", "값 : "),
    ("ExplainNoOperand", "피연산자가 없어 주소 필드는 0입니다."),
    ("ExplainPcChosen", "PC 상대 주소 지정 (p=1) : PC = "),
    ("ExplainPcRefused", "PC 상대 주소 지정 불가 : 변위 = 목표 주소 - PC = "),
    ("ExplainPcRange", ", -2048…2047 범위 밖입니다 (PC = "),
    ("ExplainBaseChosen", "베이스 상대 주소 지정 (b=1) : BASE = "),
    ("ExplainBaseRefused", "베이스 상대 주소 지정 불가 : 변위 = 목표 주소 - BASE = "),
    ("ExplainBaseRange", ", 0…4095 범위 밖입니다 (BASE = "),
    ("ExplainNoBase", "베이스 상대 주소 지정 불가 : BASE가 설정되지 않았습니다."),
    ("ExplainDirectChosen", "직접 주소 지정 (b=0 p=0) : 목표 주소가 FFF 이하라서 그대로 주소 필드에 들어갑니다."),
    ("ExplainDirectRefused", "직접 주소 지정 불가 : 목표 주소가 FFF를 넘습니다."),
    ("ExplainSicFormChosen", "SIC 형식 (n=0 i=0) : 목표 주소가 7FFF 이하라서 15비트 주소로 들어갑니다."),
    ("ExplainSicFormRefused", "SIC 형식 불가 : 단순 주소 지정이 아니거나 목표 주소가 7FFF를 넘습니다."),
    ("ExplainSicMachine", "SIC 모드 : OPCODE 한 바이트, x 비트, 15비트 주소로 만듭니다."),
    ("ExplainFrom", " ("),
    ("ExplainDisplacement", "변위 = "),
    ("ExplainAddressField", "주소 필드 : "),
    ("ExplainModRecord", "수정 레코드 : "),
    ("ExplainModReason", " (프로그램이 다른 주소에 적재되면 로더가 이 필드를 고칩니다)"),
    ("ExplainNoModRecord", "절대값이라 수정 레코드가 없습니다."),
    ("ExplainLiteral", "리터럴 "),
    ("ExplainLiteralPool", " : 리터럴 풀 "),
    ("ExplainPoolAtEnd", "프로그램 끝"),
    ("ExplainAtAddress", ", 주소 "),
    ("ExplainPlaced", "놓은 리터럴 : "),
    ("ExplainObjectCode", "목적 코드 : "),
    ("ExplainNoCode", "목적 코드가 없습니다."),
    ("ExplainLocctrMoves", "LOCCTR : "),
    ("ExplainBytes", "바이트"),
    ("ExplainLocctrSame", "LOCCTR는 그대로입니다 : "),
    ("ExplainStart", "START : 프로그램 이름과 시작 주소를 정하고 LOCCTR를 시작 주소로 놓습니다."),
    ("ExplainEnd", "END : 원시 프로그램의 끝입니다. 남은 리터럴을 놓고 E 레코드에 실행 시작 주소를 씁니다."),
    ("ExplainByte", "BYTE : 문자나 16진수 상수를 바이트 그대로 목적 코드에 넣습니다."),
    ("ExplainWord", "WORD : 3바이트 정수 상수를 목적 코드에 넣습니다."),
    ("ExplainResb", "RESB : 목적 코드 없이 바이트 단위로 자리를 잡습니다."),
    ("ExplainResw", "RESW : 목적 코드 없이 워드(3바이트) 단위로 자리를 잡습니다."),
    ("ExplainEqu", "EQU : 레이블에 값을 정합니다. 자리를 차지하지 않습니다 : "),
    ("ExplainBase", "BASE : B 레지스터에 들어갈 값을 어셈블러에게 알립니다. 이후 베이스 상대 주소 지정에 쓰입니다."),
    ("ExplainNoBaseDirective", "NOBASE : 이후로는 베이스 상대 주소 지정을 쓰지 않습니다."),
    ("ExplainLtorg", "LTORG : 지금까지 쓰인 리터럴을 이 자리에 리터럴 풀로 놓습니다."),
    ("ExplainOrg", "ORG : LOCCTR를 피연산자의 값으로 바꿉니다. 피연산자가 없으면 ORG 전의 위치로 돌아갑니다."),
    ("ExplainUse", "USE : 이후 문장을 이 프로그램 블록에 모읍니다. 블록마다 LOCCTR가 따로 있습니다."),
    ("ExplainCsect", "CSECT : 새 제어 섹션을 시작합니다. LOCCTR는 0부터 다시 셉니다."),
    ("ExplainExtDef", "EXTDEF : 다른 제어 섹션이 쓸 수 있게 이름을 D 레코드로 알립니다."),
    ("ExplainExtRef", "EXTREF : 다른 제어 섹션에 정의된 이름을 R 레코드로 가져옵니다."),
    ("ExplainTableDirective", "OPTABLE의 지시어 : 자리를 차지하지 않고 목적 코드도 없습니다."),
    ("ExplainError", "오류 : "),
    ("ExplainExpected", "기대한 것 : "),
    ("ExpectOperation", "OPTABLE에 있는 명령어나 지시어"),
    ("ExpectRegister", "레지스터 이름 A, X, L, B, S, T, F (SVC는 수, SHIFTL과 SHIFTR은 레지스터와 수)"),
    ("ExpectFieldValue", "주소 필드에 들어가는 값 (3형식 0…4095, 4형식 0…FFFFF)"),
    ("ExpectReach", "PC 상대(-2048…2047), 베이스 상대(0…4095), 직접(FFF 이하), SIC 형식(7FFF 이하) 가운데 하나로 닿는 목표 주소"),
    ("ExpectDefinedName", "어느 문장의 LABEL로 정의된 이름"),
    ("ExpectUniqueLabel", "한 번만 정의되는 LABEL"),
    ("ExpectLiteral", "=C'...' 또는 =X'...' 형태의 리터럴"),
    ("ExpectConstant", "C'...' 또는 짝수 자리의 X'...' 상수"),
    ("ExpectWordValue", "-8388608…16777215 사이의 값"),
    ("ExpectOperand", "이 명령어나 지시어의 피연산자"),
    ("ExpectFormat3", "3형식이 있는 명령어 (+는 1형식과 2형식에 쓸 수 없습니다)"),
    ("ExpectLabel", "문자로 시작하는 LABEL"),
    ("ExpectEquLabel", "EQU 앞의 LABEL"),
    ("ExpectSic", "SIC 기계의 명령어와 단순 주소 지정 (인덱스 ,X는 쓸 수 있습니다)"),
    # the linking loader and the machine
    ("RecordFormatError", "레코드 형식 에러 : "),
    ("NoHeaderRecord", "H 레코드가 없습니다."),
    ("NoEndRecord", "E 레코드가 없습니다 : "),
    ("DuplicateExternal", "같은 이름의 외부 심볼이 재 사용 되었습니다. "),
    ("UndefinedExternal", "정의되지 않은 외부 심볼 : "),
    ("MemoryOutOfRange", "메모리 범위 초과 : "),
    ("MachineAddress", "주소 "),
    ("DivideByZero", "0으로 나눌 수 없습니다 : "),
    ("NotExecutable", "실행할 수 없는 명령어 : "),
    ("BadAddressing", "잘못된 주소 지정 방식 : "),
    ("FloatOutOfRange", "부동소수점 값 범위 초과 : "),
    ("DeviceReadFailed", "장치를 읽지 못했습니다 : "),
    ("DeviceWriteFailed", "장치에 쓰지 못했습니다 : "),
    ("ProgramEnded", "프로그램이 정상 종료되었습니다."),
    ("StepLimitReached", "실행 횟수 제한에 도달했습니다 : "),
    ("BreakpointReached", "중단점에서 멈췄습니다."),
    ("ExecutedCount", "실행한 명령어 수 : "),
    # messages of our own (files)
    ("FileWriteFailed", "파일을 저장하지 못했습니다 : "),
    ("FileReadFailed", "파일을 읽지 못했습니다 : "),
    ("FileNotText", "텍스트 파일이 아닙니다 : "),
    ("FileTooLarge", "파일이 너무 큽니다 : "),
    ("OpTableWrongSize", "OPTABLE.TAB 파일의 크기가 3960 바이트가 아닙니다 : "),
    # why a file could not be read or written, after the file's name
    ("ReasonNotFound", "파일이나 폴더가 없습니다"),
    ("ReasonNoPermission", "권한이 없습니다"),
    ("ReasonIsFolder", "폴더입니다"),
    ("ReasonNotRegular", "일반 파일이 아닙니다"),
    ("ReasonNoSpace", "디스크 공간이 부족합니다"),
    ("ReasonSizeLimit", "파일 크기 제한을 넘었습니다"),
    ("ReasonReadOnlyDisk", "읽기 전용 파일 시스템입니다"),
    ("ReasonLinkLoop", "심볼릭 링크가 너무 많이 이어집니다"),
    ("ReasonNotFolder", "경로 중간에 폴더가 아닌 것이 있습니다"),
    ("ReasonIo", "입출력 오류가 발생했습니다"),
    ("ReasonQuota", "디스크 할당량을 넘었습니다"),
    ("ReasonNameTooLong", "이름이 너무 깁니다"),
    ("ReasonClosed", "출력이 닫혔습니다"),
    ("ReasonChangedOnDisk", "파일을 연 뒤에 다른 프로그램이 파일을 바꾸었습니다"),
    ("CharNotInCodePage", "코드 페이지 949에 없는 문자가 있습니다 : "),
    ("StepCreateTemp", "임시 파일 만들기"),
    ("StepWrite", "쓰기"),
    ("StepSync", "디스크에 기록"),
    ("StepReplace", "파일 바꾸기"),
    ("LineWord", "번 라인"),
    ("ByteWord", "번째 바이트"),
    ("SourceLimit", "소스 파일은 50 MB까지 읽습니다"),
]

# The window's own captions, menus and names: workbench/WindowTexts.h.
WINDOW_TEXTS = [
    # assembler messages
    ("SourceLinesPrefix", "== 소스 코드 총 "),
    ("SourceLinesSuffix", " 라인 =="),
    # the workbench window
    ("MainCaption", "SIC/XE 어셈블러"),
    ("CaptionSuffix", "  --  어셈블러"),
    ("DefaultSourceName", "Noname01.sxe"),
    ("AskSaveChangedText", "파일의 내용이 변경되었습니다. "),
    ("AskSaveQuestion", " 변경 사항을 저장하시겠습니까?"),
    ("PageDirectory", " 디렉토리 "),
    ("PageSymbols", "심볼 테이블"),
    ("PageOpTable", "OP_TABLE"),
    ("PageOther", "기타..."),
    ("TitleSymbols", "<< 심볼 테이블 >>"),
    ("TitleOpTable", "<< OP 테이블 >>"),
    ("TitleLiterals", "<< 리터럴 테이블 >>"),
    ("TitleModifications", "<< 재배치 테이블 >>"),
    ("PageLst", "LST Window"),
    ("PageList", "List Window"),
    ("PageObj", "OBJ Window"),
    ("PageDebug", "  [  디버깅  ]  "),
    ("PageMonitor", "  [ 모니터링 ]  "),
    ("ButtonSaveAs", "새저장"),
    ("ButtonNewFile", "새파일"),
    ("ButtonPass1", "패스1"),
    ("ButtonPass2", "패스2"),
    ("ButtonPractice", "연습"),
    ("MenuFile", "파일(&F)"),
    ("MenuNewFile", "새 파일(&N)"),
    ("MenuOpenFile", "열기(&O)..."),
    ("MenuSaveFile", "저장(&S)"),
    ("MenuSaveAsFile", "Save &As..."),
    ("MenuPrintSetup", "프린터 설정(&T)..."),
    ("MenuPrint", "인쇄(&P)..."),
    ("MenuExit", "종료(&X)"),
    ("MenuEdit", "편집(&E)"),
    ("MenuCut", "잘라내기"),
    ("MenuCopy", "복사"),
    ("MenuPaste", "붙여넣기"),
    ("MenuDelete", "삭제"),
    ("MenuSelectAll", "전체 선택"),
    ("MenuFind", "찾기(&S)"),
    ("MenuSearch", "찾기(&F)..."),
    ("MenuSearchNext", "다음 찾기(&N)"),
    ("MenuTools", "도구"),
    ("MenuMakeOpTab", "OPTABLE 작성"),
    ("MenuHelpMenu", "도움말(&H)"),
    ("MenuHelp", "메모장 정보(&A)"),
    ("StatusHelp", "  도움말을 보시려면 F1키를 눌러 주십시오."),
    ("StatusLine", "  줄 :"),
    ("StatusColumn", "  칸:"),
    ("StatusInsert", "삽입"),
    ("BrowserFilter", "모든 파일 (*.*)|*.*|Sic/Xe files (*.sic)|*.sic|텍스트 파일(*.txt)|*.txt"),
    ("SaveDialogTitle", "저장 하기"),
    ("SaveDialogFilter", "SIC /XE FILE|*.sxe|텍스트 파일|*.txt|모든파일|*.*"),
    # the operation-table editor
    ("OpEditorCaption", "OPCODE 작성"),
    ("OpEditorOpen", "파일 열기"),
    ("OpEditorSave", "파일 저장"),
    ("OpEditorTempOpen", "임시 파일 열기"),
    ("OpEditorTempSave", "임시 파일 저장"),
    # the about box
    ("AboutCaption", "어셈블러 정보"),
    ("AboutVersion", "버젼정보 : 1.0.2002 (최초판)"),
    ("AboutOk", "확인"),
    # the linking loader and the machine
    ("RunStopped", "실행을 멈췄습니다."),
    # the machine's page of the window
    ("PageMachine", "  [ 실행 ]  "),
    ("MenuMachine", "실행(&R)"),
    ("MachineRun", "실행"),
    ("NameRegisters", "레지스터"),
    ("NameMachineListing", "실행 리스트"),
    ("NameMemory", "메모리"),
    ("NameDevices", "장치"),
    ("NameStepLimit", "단계 한도"),
    ("NameMemoryAddress", "메모리 주소"),
    ("MachineStep", "한 단계"),
    ("MachineStop", "멈춤"),
    ("MachineReset", "초기화"),
    ("MachineStepLimit", "실행 횟수 제한 :"),
    ("MachineMemoryAt", "메모리 주소 :"),
    ("MachineRunning", "실행 중... "),
    ("MachineNoProgram", "목적 프로그램이 없습니다. 패스2를 먼저 실행하십시오."),
    ("MachineLoaded", "적재했습니다. 시작 주소 : "),
    ("DeviceReadSoFar", "읽음 : "),
    ("DeviceWrittenSoFar", "씀 : "),
    # messages of our own (files)
    ("CharNotEncodable", "파일의 인코딩으로 저장할 수 없는 문자가 있습니다 : "),
    # why a file could not be read or written, after the file's name
    ("CharNotEditable", "편집기가 그대로 보여 줄 수 없는 문자가 있습니다 : "),
    ("ChangedOnDiskText", "파일이 디스크에서 바뀌었습니다. 다른 프로그램이 바꾼 내용을 지우고 덮어쓰시겠습니까?"),
    ("MenuReloadFile", "다시 읽기(&R)"),
    ("ButtonOverwrite", "덮어쓰기"),
    ("CellCut", "칸에 다 들어가지 않는 글자를 글자 경계에서 잘라 냈습니다. 잘린 칸 : "),
    ("CellNul", "칸에 NUL 문자는 넣을 수 없습니다"),
    # the find dialog of the workbench window
    ("FindCaption", "찾기"),
    ("FindWhat", "찾을 내용(&N):"),
    ("FindWholeWord", "단어 단위로(&W)"),
    ("FindMatchCase", "대/소문자 구분(&C)"),
    ("FindDirection", "방향"),
    ("FindUp", "위로(&U)"),
    ("FindDown", "아래로(&D)"),
    ("FindNext", "다음 찾기(&F)"),
    ("FindCancel", "취소"),
    # font names of the window's layout
    ("FontGulim", "굴림"),
    ("FontDotum", "돋움"),
    ("UnknownError", "알 수 없는 오류가 발생했습니다."),
    # the window as a learner's tool: from an error to its line, names for screen readers
    ("MenuNextError", "다음 오류"),
    ("MenuPreviousError", "이전 오류"),
    ("Pass2Succeeded", "Pass 2 성공, 목적코드 길이 : "),
    ("NameLineNumbers", "줄 번호"),
    ("NameSource", "소스 코드"),
    ("NameLocations", "위치"),
    ("NameIntermediate", "중간 코드"),
    ("NameListing", "리스트"),
    ("NameObject", "목적 프로그램"),
    ("NameErrors", "오류 목록"),
    ("NameMonitor", "모니터링 로그"),
    ("NameSymbols", "심볼 테이블"),
    ("NameOpTable", "OP 테이블"),
    ("NameLiterals", "리터럴 테이블"),
    ("NameModifications", "재배치 테이블"),
    ("NameDrive", "드라이브"),
    ("NameFolders", "폴더"),
    ("NameFiles", "파일 목록"),
    ("NameFileType", "파일 형식"),
    ("NameOpen", "열기"),
    ("NameSave", "저장"),
    ("NameBlankButton", "빈 단추"),
    ("NameLeftPages", "표 페이지"),
    ("NameCodePages", "코드 페이지"),
    ("NameLogPages", "기록 페이지"),
    # the page of program blocks and control sections
    ("PageLayout", "블록/섹션"),
    ("TitleBlocks", "<< 프로그램 블록 >>"),
    ("TitleSections", "<< 제어 섹션 >>"),
    ("NameBlocks", "프로그램 블록"),
    ("NameSections", "제어 섹션"),
    ("LayoutTitleSection", "섹션"),
    ("LayoutTitleBlock", "블록"),
    ("LayoutTitleNumber", "번호"),
    ("LayoutTitleDefined", "정의 이름"),
    ("LayoutTitleReferenced", "참조 이름"),
    ("DefaultBlockName", "(기본)"),
    # the learner's window, second round
    ("MachineProgramHasErrors", "어셈블 오류가 있는 프로그램은 적재하지 않습니다. 첫 오류 : "),
    ("MenuSearchPrevious", "이전 찾기(&P)"),
    ("FindNotFound", "찾는 내용이 없습니다 : "),
    ("AskReadAgainText", "다른 프로그램이 디스크의 파일을 바꾸었습니다. 파일을 다시 읽으시겠습니까?"),
    ("NameOpEditorTools", "OPCODE 작성 도구"),
    ("NameAboutPicture", "SIC/XE 어셈블러 그림"),
    ("NameStatusPanel5", "상태 칸 5"),
    ("NameMachineStatus", "실행 상태"),
    ("SpokenLineNumbers", "줄 번호 %1 - %2, 전체 %3 줄"),
    ("AskSaveEmptyText", "편집기가 비어 있습니다. 내용이 있는 파일을 빈 파일로 바꾸시겠습니까?"),
]


def escape(data: bytes) -> str:
    out = []
    for b in data:
        if 32 <= b < 127 and chr(b) not in '"\\?':
            out.append(chr(b))
        else:
            out.append("\\x%02X" % b)
    # a hex escape swallows following hex digits: split the literal there
    text = ""
    prev_hex = False
    for piece in out:
        if prev_hex and piece[0] in "0123456789abcdefABCDEF" and not piece.startswith("\\"):
            text += '" "'
        text += piece
        prev_hex = piece.startswith("\\x")
    return text


def header(lines_of_comment, includes, texts):
    out = ["// Generated by tools/texts.py: " + lines_of_comment, "// clang-format off", "#pragma once"]
    out += [f"#include {name}" for name in includes]
    out += ["", "namespace Txt {"]
    for name, text in texts:
        out.append(f"// {text}")
        out.append(f'inline constexpr std::string_view {name} = "{escape(text.encode("cp949"))}";')
    out.append("}  // namespace Txt")
    return "\n".join(out) + "\n"


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    names = [name for name, _ in CORE_TEXTS + WINDOW_TEXTS]
    duplicates = sorted({name for name in names if names.count(name) > 1})
    if duplicates:
        raise SystemExit("texts named twice: " + ", ".join(duplicates))
    (root / "workspace" / "Texts.h").write_text(
        header("the core's texts the user reads, as code page 949 bytes.", ["<string_view>"], CORE_TEXTS),
        encoding="utf-8")
    (root / "workbench" / "WindowTexts.h").write_text(
        header("the window's captions, as code page 949 bytes; the core's texts come with them.",
               ['"Texts.h"', "<string_view>"], WINDOW_TEXTS),
        encoding="utf-8")
    table = ["// Generated by tools/texts.py: each text constant and the UTF-8 text it must decode to.",
             "// clang-format off"]
    for name, text in CORE_TEXTS + WINDOW_TEXTS:
        table.append(f'{{"{name}", Txt::{name}, u8"{text.replace(chr(92), chr(92)*2).replace(chr(34), chr(92)+chr(34))}"}},')
    (root / "tests" / "workspace" / "TextsTable.inc").write_text("\n".join(table) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
