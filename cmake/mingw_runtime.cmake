# The MinGW runtime DLLs that every program of the Windows build needs beside it (the shared GCC
# runtime, so that an exception thrown in one DLL is caught in another, and the threads library),
# found where the cross compiler itself finds them. Sets LV_RUNTIME_DLLS.
set(LV_RUNTIME_DLLS)
# The GCC runtime's name carries its way of unwinding: dw2 for 32 bits, seh for 64, sjlj for either.
foreach(group "libgcc_s_dw2-1.dll;libgcc_s_sjlj-1.dll;libgcc_s_seh-1.dll" "libstdc++-6.dll" "libwinpthread-1.dll")
  set(_found "")
  foreach(name ${group})
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                    OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _result)
    # The compiler echoes the bare name back when it finds no such file.
    if(_result EQUAL 0 AND IS_ABSOLUTE "${_path}" AND EXISTS "${_path}")
      get_filename_component(_found "${_path}" ABSOLUTE)
      break()
    endif()
  endforeach()
  if(NOT _found)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} knows none of ${group}: the MinGW runtime is not installed")
  endif()
  list(APPEND LV_RUNTIME_DLLS ${_found})
endforeach()
