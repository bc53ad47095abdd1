# Prints INPUT (an HTML file) to OUTPUT (a PDF) with headless Chromium at CHROMIUM, in a fresh
# profile folder PROFILE, then checks the result (cmake/check_pdf.cmake). Run with cmake -P.
file(REMOVE_RECURSE ${PROFILE})
file(MAKE_DIRECTORY ${PROFILE})
file(REMOVE ${OUTPUT})
set(_flags --headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update
           --disable-sync --no-pdf-header-footer --user-data-dir=${PROFILE})
# Chromium's sandbox refuses to run as root; users build as themselves and keep it.
execute_process(COMMAND id -u OUTPUT_VARIABLE _uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(_uid STREQUAL "0")
  list(APPEND _flags --no-sandbox)
endif()
execute_process(
  COMMAND ${CHROMIUM} ${_flags} --print-to-pdf=${OUTPUT} file://${INPUT}
  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err TIMEOUT 120)
file(REMOVE_RECURSE ${PROFILE})
if(NOT _result EQUAL 0 OR NOT EXISTS ${OUTPUT})
  message(FATAL_ERROR "Chromium could not print ${INPUT} (${_result}):\n${_err}")
endif()
set(PDF ${OUTPUT})
include(${CMAKE_CURRENT_LIST_DIR}/check_pdf.cmake)
