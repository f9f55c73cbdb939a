# Installs the build into a scratch prefix and checks that everything a Debian user looks for is
# where they look: the programs, their manual pages, the table, the examples, the menu entry.
# Run by ctest with -DBUILD=<build folder> -DWITH_GUI=<ON|OFF>.
set(prefix ${BUILD}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
set(expected bin/sicasm bin/sicrun share/man/man1/sicasm.1 share/man/man1/sicrun.1 share/sicxe-workbench/OPTABLE.tab
  share/sicxe-workbench/examples/copy.sxe share/doc/sicxe-workbench/LICENSE)
if(WITH_GUI)
  list(APPEND expected bin/sicxe-workbench share/man/man1/sicxe-workbench.1
    share/applications/sicxe-workbench.desktop share/icons/hicolor/scalable/apps/sicxe-workbench.svg)
endif()
foreach(f IN LISTS expected)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# The installed batch assembler runs from its new place with the installed table.
execute_process(COMMAND ${prefix}/bin/sicasm --optable ${prefix}/share/sicxe-workbench/OPTABLE.tab
  ${prefix}/share/sicxe-workbench/examples/copy.sxe RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^HCOPY  ")
  message(FATAL_ERROR "installed sicasm did not assemble copy.sxe: ${rc} ${out}")
endif()
file(REMOVE_RECURSE ${prefix})
