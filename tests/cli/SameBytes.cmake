# SPDX-License-Identifier: MIT
# ovrin-config built for Windows, run under Wine, against the Linux build of the same sources:
# every case must give the same standard output, standard error and exit status, byte for byte.
# Run by CTest with -DWINE=… -DWINDOWS_PROGRAM=… -DLINUX_PROGRAM=….
#
# The denied fault is left out on purpose: its remedy is the platform's own (the udev rule on
# Linux, the program holding the reader on Windows).
set(cases
  "--simulate|default|--trace"
  "--simulate|--json|version"
  "--simulate|--json|default"
  "--simulate|frame|--ss1|%|--tracks|13|--cr|2"
  "--simulate|--trace|--lang|zh|version"
)
foreach(fault absent refuse no-verdict write-timeout read-timeout unplug version=中文V2 out-len=8 out-len=3 in-len=4)
  foreach(language en zh)
    list(APPEND cases "--simulate=${fault}|--trace|--lang|${language}|default")
    list(APPEND cases "--simulate=${fault}|--json|--lang|${language}|version")
  endforeach()
endforeach()

set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" args "${case}")
  execute_process(COMMAND ${LINUX_PROGRAM} ${args}
    RESULT_VARIABLE linux_status OUTPUT_VARIABLE linux_out ERROR_VARIABLE linux_err)
  execute_process(COMMAND ${WINE} ${WINDOWS_PROGRAM} ${args}
    RESULT_VARIABLE windows_status OUTPUT_VARIABLE windows_out ERROR_VARIABLE windows_err)
  foreach(part status out err)
    if(NOT "${linux_${part}}" STREQUAL "${windows_${part}}")
      message("ovrin-config ${args}: ${part} differs\n-- Linux:\n${linux_${part}}\n-- Windows:\n${windows_${part}}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
list(LENGTH cases count)
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} differences in ${count} runs")
endif()
message("${count} runs: the same bytes on Windows as on Linux")
