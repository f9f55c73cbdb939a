// The commands' language: Korean unless --lang or SICXE_LANG asks for English, which changes the
// messages and nothing of the products.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "CommandOutcome.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own, and Command leaves out.txt and err.txt there. The next
// run overwrites both, which is why an Outcome carries copies of their text and two runs can be
// compared.
class Language : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    // A random suffix keeps tests running at the same time in separate processes out of each
    // other's folder.
    dir = fs::temp_directory_path() / ("sicxe-lang-test-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  void Write(const std::string& name, const std::string& bytes) {
    // The unnamed stream is closed at the end of this statement, so the bytes are on file before a
    // command is started to read them.
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Runs one of the commands in the test folder, with `environment` in front (VAR=value ...).
  Outcome Command(const std::string& environment, const std::string& program, const std::string& args) {
    // The environment text stands directly before the program, so the shell sets it for that one
    // command. The arguments are left unquoted so that the shell splits them into words; a value
    // with spaces has to bring its own quotes.
    const std::string cmd = "cd '" + dir.string() + "' && " + environment + " '" SICXE_BINARY_DIR "/cli/" +
                            program + "' " + args + " >out.txt 2>err.txt";
    const int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Slurp(dir / "out.txt"), Slurp(dir / "err.txt")};
  }
  Outcome Assemble(const std::string& source, const std::string& options, const std::string& environment = "") {
    // The name is fixed because the expected messages begin with it, as in prog.sxe:2.
    Write("prog.sxe", source);
    return Command(environment, "sicasm",
                   "--optable '" SICXE_SOURCE_DIR "/examples/OPTABLE.tab' " + options + " prog.sxe");
  }
};

// Each source has one error; its line as sicasm prints it in English.
TEST_F(Language, SicasmNamesEachErrorInEnglish) {
  const struct {
    const char* what;
    const char* source;
    const char* options;
    // The whole message line without its newline; the check below adds that.
    const char* line;
  } cases[] = {
      {"unknown operation", "P START 0\n FOO X\n END P\n", "", "prog.sxe:2: Invalid OPCODE: FOO"},
      {"undefined name", "P START 0\n LDA NOWHERE\n END P\n", "", "prog.sxe:2: NOWHERE is not defined."},
      {"label defined twice", "P START 0\nA RESW 1\nA RESW 1\n END P\n", "",
       "prog.sxe:3: A LABEL of the same name is used again. A"},
      {"bad register", "P START 0\n CLEAR Q\n END P\n", "", "prog.sxe:2: Invalid register: Q"},
      {"word too large", "P START 0\nW WORD 99999999\n END P\n", "", "prog.sxe:2: WORD value out of range: 99999999"},
      {"missing operand", "P START 0\n LDA\n END P\n", "", "prog.sxe:2: LDA has no operand."},
      {"SIC mode", "P START 0\n LDA #3\n END P\n", "--sic",
       "prog.sxe:2: Immediate addressing (#) not available in SIC mode: #3"},
      {"EQU without label", "P START 0\n EQU 5\n END P\n", "", "prog.sxe:2: EQU has no LABEL."},
  };
  for (const auto& c : cases) {
    const Outcome english = Assemble(c.source, std::string("--lang en ") + c.options);
    EXPECT_EQ(english.status, 1) << c.what;
    // The added newline makes the message end where the expected line ends: extra words after it
    // would fail the test.
    EXPECT_NE(english.err.find(std::string(c.line) + "\n"), std::string::npos) << c.what << "\n" << english.err;
    EXPECT_NE(english.err.find("Errors in all: "), std::string::npos) << c.what << "\n" << english.err;
    // no Korean left: every byte is ASCII
    for (unsigned char ch : english.err) ASSERT_LT(ch, 0x80) << c.what << "\n" << english.err;
    // SICXE_LANG says the same, and --lang wins over it
    const Outcome fromEnvironment = Assemble(c.source, c.options, "SICXE_LANG=en");
    // The whole error output is compared, so the variable and the option must agree in the summary
    // as well as in the message.
    EXPECT_EQ(fromEnvironment.err, english.err) << c.what;
    const Outcome korean = Assemble(c.source, std::string("--lang ko ") + c.options, "SICXE_LANG=en");
    // The escaped bytes are UTF-8 for the Korean word in the summary line, the counterpart of
    // "Errors in all".
    EXPECT_NE(korean.err.find("Error \xEC\xB4\x9D "), std::string::npos) << c.what << "\n" << korean.err;
    EXPECT_EQ(korean.err.find("Errors in all"), std::string::npos) << c.what << "\n" << korean.err;
  }
}

TEST_F(Language, TheProductsAreTheSameInEitherLanguage) {
  // The source has a literal placed by LTORG, an extended-format jump and reserved space, so more
  // than plain instructions is compared.
  const std::string source = "COPY START 1000\nFIRST LDA =C'EOF'\n +JSUB FIRST\n LTORG\nBUF RESB 3\n END FIRST\n";
  // No language is given here, so this run shows the default. The child inherits the environment
  // of the test run: SICXE_LANG=en set there would make this run English too.
  const Outcome korean = Assemble(source, "--listing ko.lst --trace ko.trc");
  const Outcome english = Assemble(source, "--lang en --listing en.lst --trace en.trc");
  EXPECT_EQ(korean.status, 0) << korean.err;
  EXPECT_EQ(english.status, 0) << english.err;
  // Without this check two empty outputs would pass as equal.
  EXPECT_FALSE(english.out.empty());
  EXPECT_EQ(english.out, korean.out);
  EXPECT_EQ(Slurp(dir / "en.lst"), Slurp(dir / "ko.lst"));
  EXPECT_NE(english.err.find("Object code length: "), std::string::npos) << english.err;
  EXPECT_NE(korean.err, english.err);
}

TEST_F(Language, AnotherLanguageIsAUsageError) {
  // An unknown code, no value at all, and a longer word in the form with an equals sign.
  for (const char* args : {"--lang de prog.sxe", "--lang", "--lang=english prog.sxe"}) {
    Write("prog.sxe", "P START 0\n END P\n");
    // Assemble would append prog.sxe to the arguments, and a bare --lang would then have a word
    // after it.
    const Outcome r = Command("", "sicasm", args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("ko or en"), std::string::npos) << args << "\n" << r.err;
  }
  const Outcome environment = Command("SICXE_LANG=fr", "sicrun", "x.obj");
  EXPECT_EQ(environment.status, 2);
  // x.obj is never created in this folder, so the status alone could come from the missing file.
  // The variable's name in the message ties the refusal to the language.
  EXPECT_NE(environment.err.find("SICXE_LANG"), std::string::npos) << environment.err;
}

TEST_F(Language, SicrunSpeaksEnglish) {
  // The text record stops after its address and no end record follows; both languages must report
  // the missing E record.
  Write("bad.obj", "HPROG  00100000000A\nT001000\n");
  const Outcome english = Command("", "sicrun", "--lang=en bad.obj");
  EXPECT_EQ(english.status, 2);
  EXPECT_NE(english.err.find("There is no E record"), std::string::npos) << english.err;
  const Outcome korean = Command("", "sicrun", "bad.obj");
  EXPECT_NE(korean.err.find("E \xEB\xA0\x88\xEC\xBD\x94\xEB\x93\x9C\xEA\xB0\x80 \xEC\x97\x86\xEC\x8A\xB5\xEB\x8B\x88\xEB\x8B\xA4"),
            std::string::npos)
      << korean.err;
}

}  // namespace
