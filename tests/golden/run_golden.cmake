# Replays one scenario and compares its transcript with the stored one; with UPDATE=ON it stores
# the run instead (scripts/update-goldens.sh).
#   SCRIPT  tests/golden/NAME.scn
#   REPLAY  quorix-replay
#   WORKDIR scratch directory, emptied first; the replay runs there
#   UPDATE  ON: NAME.out, NAME.exit and the files of NAME.expect/ are written from this run
#   NAME.out           expected standard output (required)
#   NAME.exit          expected exit code (default 0)
#   NAME.files/        copied into the scratch directory before the run (e.g. para1.txt)
#   NAME.fifos         names, one a line, made FIFOs in the scratch directory before the run
#   NAME.expect/       every file in it must equal the file of that name after the run
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
if(EXISTS ${dir}/${name}.files)
  file(COPY ${dir}/${name}.files/ DESTINATION ${WORKDIR})
endif()
if(EXISTS ${dir}/${name}.fifos)
  file(STRINGS ${dir}/${name}.fifos fifos)
  foreach(fifo ${fifos})
    execute_process(COMMAND mkfifo ${WORKDIR}/${fifo} RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
      message(FATAL_ERROR "could not make the FIFO ${fifo}")
    endif()
  endforeach()
endif()
execute_process(COMMAND ${REPLAY} ${SCRIPT}
  WORKING_DIRECTORY ${WORKDIR}
  OUTPUT_FILE ${WORKDIR}/transcript.out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc)
if(UPDATE)
  if(NOT rc MATCHES "^[0-9]+$")
    message(FATAL_ERROR "quorix-replay did not exit (${rc}); stderr: ${err}")
  endif()
  file(COPY_FILE ${WORKDIR}/transcript.out ${dir}/${name}.out)
  if(rc EQUAL 0)
    file(REMOVE ${dir}/${name}.exit)
  else()
    file(WRITE ${dir}/${name}.exit "${rc}\n")
  endif()
  file(GLOB expected_files RELATIVE ${dir}/${name}.expect ${dir}/${name}.expect/*)
  foreach(f ${expected_files})
    file(COPY_FILE ${WORKDIR}/${f} ${dir}/${name}.expect/${f})
  endforeach()
  return()
endif()
set(expected_rc 0)
if(EXISTS ${dir}/${name}.exit)
  file(READ ${dir}/${name}.exit expected_rc)
  string(STRIP "${expected_rc}" expected_rc)
endif()
if(NOT "${rc}" STREQUAL "${expected_rc}")
  message(FATAL_ERROR "exit code ${rc}, expected ${expected_rc}; stderr: ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORKDIR}/transcript.out ${dir}/${name}.out
  RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  execute_process(COMMAND diff -u ${dir}/${name}.out ${WORKDIR}/transcript.out)
  message(FATAL_ERROR "transcript differs from ${name}.out")
endif()
if(EXISTS ${dir}/${name}.expect)
  file(GLOB expected_files RELATIVE ${dir}/${name}.expect ${dir}/${name}.expect/*)
  foreach(f ${expected_files})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORKDIR}/${f} ${dir}/${name}.expect/${f}
      RESULT_VARIABLE fdiff)
    if(NOT fdiff EQUAL 0)
      message(FATAL_ERROR "file ${f} differs from ${name}.expect/${f}")
    endif()
  endforeach()
endif()
