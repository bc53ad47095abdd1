# The help document, Lumivane.pdf beside the module: docs/user-guide.html printed by headless
# Chromium at build time. The Help button of the property sheet opens it. Chromium is one of the
# project's packages; without it the build stops here rather than ship a module without help.
#
# Defines the target lv_help_document and LV_HELP_DOCUMENT (the PDF's path).
find_program(LV_CHROMIUM NAMES chromium chromium-browser google-chrome)
if(NOT LV_CHROMIUM AND NOT LV_WITH_TESTS)
  message(STATUS "Chromium is not installed: this build leaves out the help document")
  return()
elseif(NOT LV_CHROMIUM)
  message(FATAL_ERROR "Chromium was not found: it prints the help document (docs/user-guide.html) to "
                      "Lumivane.pdf. Install the Debian package chromium (./lumivane build installs it).")
endif()
set(LV_HELP_SOURCE ${CMAKE_SOURCE_DIR}/docs/user-guide.html)
file(GLOB LV_HELP_PICTURES ${CMAKE_SOURCE_DIR}/docs/*.png)  # the pictures it shows (a new one: configure again)
set(LV_HELP_DOCUMENT ${LV_BIN_DIR}/Lumivane.pdf)
add_custom_command(
  OUTPUT ${LV_HELP_DOCUMENT}
  COMMAND ${CMAKE_COMMAND} -DCHROMIUM=${LV_CHROMIUM} -DINPUT=${LV_HELP_SOURCE} -DOUTPUT=${LV_HELP_DOCUMENT}
          -DPROFILE=${CMAKE_BINARY_DIR}/help-document-profile -P ${CMAKE_SOURCE_DIR}/cmake/print_pdf.cmake
  DEPENDS ${LV_HELP_SOURCE} ${LV_HELP_PICTURES} ${CMAKE_SOURCE_DIR}/cmake/print_pdf.cmake ${CMAKE_SOURCE_DIR}/cmake/check_pdf.cmake
  COMMENT "Printing the help document to Lumivane.pdf")
add_custom_target(lv_help_document ALL DEPENDS ${LV_HELP_DOCUMENT})

# The document as the build left it: a PDF of more than one page.
add_test(NAME help_document
         COMMAND ${CMAKE_COMMAND} -DPDF=${LV_HELP_DOCUMENT} -P ${CMAKE_SOURCE_DIR}/cmake/check_pdf.cmake)
