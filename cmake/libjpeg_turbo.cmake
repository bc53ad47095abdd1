# libjpeg-turbo for the Windows build, which Debian ships for no MinGW target: compiled from
# Debian's source package, which the front script fetches into build/sources at the version of
# the native build's libjpeg62-turbo-dev, so that both hosts run the same code. Only the static
# library is built, with its SIMD code (NASM): its integer paths (the accurate DCT, the scaled
# IDCTs, the colour conversions and resampling of chroma, the Huffman coder) write exactly the
# bytes of its C code, as on the native build. Defines the imported target JPEG::JPEG, as CMake's
# FindJPEG does natively.
include(ExternalProject)

set(LV_JPEG_SOURCE ${CMAKE_SOURCE_DIR}/build/sources/libjpeg-turbo CACHE PATH
    "libjpeg-turbo's source, as Debian's source package unpacks it")
if(NOT EXISTS ${LV_JPEG_SOURCE}/jpeglib.h)
  message(FATAL_ERROR "libjpeg-turbo's source is not in ${LV_JPEG_SOURCE}: ./lumivane build fetches it")
endif()

set(_jpeg_build ${CMAKE_BINARY_DIR}/libjpeg-turbo)
file(MAKE_DIRECTORY ${_jpeg_build})
ExternalProject_Add(libjpeg_turbo
  SOURCE_DIR ${LV_JPEG_SOURCE}
  BINARY_DIR ${_jpeg_build}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
             -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DCMAKE_INSTALL_PREFIX=${_jpeg_build}/install
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${_jpeg_build} --target jpeg-static
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${_jpeg_build}/libjpeg.a)
# Another version fetched (its stamp rewritten) builds again.
if(EXISTS ${LV_JPEG_SOURCE}.version)
  ExternalProject_Add_StepDependencies(libjpeg_turbo configure ${LV_JPEG_SOURCE}.version)
endif()

add_library(JPEG::JPEG STATIC IMPORTED GLOBAL)
# jpeglib.h from the source, jconfig.h from the build.
set_target_properties(JPEG::JPEG PROPERTIES IMPORTED_LOCATION ${_jpeg_build}/libjpeg.a
                      INTERFACE_INCLUDE_DIRECTORIES "${LV_JPEG_SOURCE};${_jpeg_build}")
add_dependencies(JPEG::JPEG libjpeg_turbo)
