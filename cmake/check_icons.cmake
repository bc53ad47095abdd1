# Draws the tree icons again with SCRIPT into WORK and compares them with the committed ones in
# COMMITTED, byte for byte. Run with cmake -P.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${WORK} RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (${_result})")
endif()
foreach(_name site_house.ico site_page.ico site_folder.ico)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${_name} ${COMMITTED}/${_name} RESULT_VARIABLE _diff)
  if(NOT _diff EQUAL 0)
    message(FATAL_ERROR "res/${_name} is not what ${SCRIPT} draws: run it and commit the result")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
