# The native build's C++ runtime, one copy to a process: the host's program carries GCC's C++
# library in itself, linked whole and exported, and the layer and the module name no C++ library of
# their own: they use the one of the process that loads them (the host's, or the system's shared
# one in a test program, which links it as every C++ program does).
#
# The system's shared C++ library looks up thousands of its own symbols by name each time a
# process starts; in the host's program they are bound when it is linked. Measured on this
# machine: a C++ program that only starts took 1.56 times as long with the shared library as with
# the library linked in, and the host's whole `output` of the largest wall takes about a tenth
# less.
#
# Not in the sanitizer build, whose runtime must stand in for the library's allocation, nor in the
# Windows build, where every DLL shares the MinGW runtime's DLLs (exceptions cross them).
set(LV_CXX_RUNTIME_IN_HOST OFF)
if(NOT WIN32 AND NOT LV_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.a
                  OUTPUT_VARIABLE LV_STATIC_CXX_LIBRARY OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(IS_ABSOLUTE "${LV_STATIC_CXX_LIBRARY}" AND EXISTS "${LV_STATIC_CXX_LIBRARY}")
    set(LV_CXX_RUNTIME_IN_HOST ON)
  endif()
endif()

# lv_carry_cxx_runtime(TARGET): the executable holds the whole C++ library and exports it, for the
# shared objects it links or loads.
function(lv_carry_cxx_runtime target)
  if(LV_CXX_RUNTIME_IN_HOST)
    target_link_options(${target} PRIVATE -static-libstdc++ -Wl,--export-dynamic)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${LV_STATIC_CXX_LIBRARY}>")
  endif()
endfunction()

# lv_use_process_cxx_runtime(TARGET): the shared object names no C++ library; the process that
# loads it has one.
function(lv_use_process_cxx_runtime target)
  if(LV_CXX_RUNTIME_IN_HOST)
    target_link_options(${target} PRIVATE -nodefaultlibs)
    target_link_libraries(${target} PRIVATE m c gcc_s gcc)
  endif()
endfunction()
