# The Windows build's programs and DLLs carry no debug sections: each one's debug information is
# moved into NAME.debug beside it as it is linked, and the program keeps a .gnu_debuglink to it,
# where a debugger finds it. Wine reads every section of a program it starts into memory (a MinGW
# image's sections are not page-aligned in the file, so they cannot be mapped), debug sections
# included: with some 50 MB of them the host started about 5 % slower, in 1.7 times the memory.
# The MinGW runtime DLLs are copied without theirs (the toolchain keeps the originals).
# Expects LV_RUNTIME_DLLS and LV_BIN_DIR; changes the link rules of C and C++.
if(NOT CMAKE_OBJCOPY)
  message(FATAL_ERROR "the MinGW toolchain's objcopy was not found")
endif()

# The link names its file's name alone, whatever the path objcopy is given.
set(_aside "${CMAKE_OBJCOPY} --only-keep-debug <TARGET> <TARGET>.debug")
set(_strip "${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=<TARGET>.debug <TARGET>")
foreach(lang C CXX)
  foreach(rule LINK_EXECUTABLE CREATE_SHARED_LIBRARY CREATE_SHARED_MODULE)
    set(CMAKE_${lang}_${rule} "${CMAKE_${lang}_${rule}} && ${_aside} && ${_strip}")
  endforeach()
endforeach()

foreach(dll ${LV_RUNTIME_DLLS})
  get_filename_component(_name "${dll}" NAME)
  if(NOT EXISTS "${LV_BIN_DIR}/${_name}" OR "${dll}" IS_NEWER_THAN "${LV_BIN_DIR}/${_name}")
    file(MAKE_DIRECTORY "${LV_BIN_DIR}")
    execute_process(COMMAND ${CMAKE_OBJCOPY} --strip-debug "${dll}" "${LV_BIN_DIR}/${_name}"
                    RESULT_VARIABLE _result)
    if(NOT _result EQUAL 0)
      message(FATAL_ERROR "${CMAKE_OBJCOPY} could not copy ${dll}")
    endif()
  endif()
endforeach()
