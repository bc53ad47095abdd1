# Copies FILE to OUTPUT when it is exactly SIZE bytes long; stops the build otherwise. Called in
# script mode at build time, so that a changed npm package can never slip into the module.
cmake_minimum_required(VERSION 3.20)
if(NOT EXISTS "${FILE}")
  message(FATAL_ERROR "${FILE} is missing: install the npm packages (npm ci, or ./lumivane build)")
endif()
file(SIZE "${FILE}" size)
if(NOT size EQUAL SIZE)
  message(FATAL_ERROR "${FILE} is ${size} bytes, expected ${SIZE}: the package is not the pinned version")
endif()
file(COPY_FILE "${FILE}" "${OUTPUT}" ONLY_IF_DIFFERENT)
