# Records 50 reads of the virtual panel (touched at the screen centre) and replays them with the
# frame trace on: both exit 0 and at least one frame sees exactly one touch. Then records with
# --profiles: the recording holds the profile reports of both sides.
#   RECORD   quorix-record
#   REPLAY   quorix-replay
#   WORKDIR  scratch directory (the replay runs there)
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
execute_process(COMMAND ${RECORD} --virtual-panel --max-reports 50
  OUTPUT_VARIABLE recording
  ERROR_VARIABLE err
  RESULT_VARIABLE rc
  TIMEOUT 60)
if(NOT "${rc}" STREQUAL "0")
  message(FATAL_ERROR "quorix-record: exit ${rc}; stderr: ${err}")
endif()
string(FIND "${recording}" "# recorded by quorix-record" header)
string(FIND "${recording}" "report " report)
if(header EQUAL -1 OR report EQUAL -1)
  message(FATAL_ERROR "no header or no report in the recording:\n${recording}")
endif()
file(WRITE ${WORKDIR}/recording.scn "trace on\n${recording}")
execute_process(COMMAND ${REPLAY}
  INPUT_FILE ${WORKDIR}/recording.scn
  WORKING_DIRECTORY ${WORKDIR}
  OUTPUT_VARIABLE transcript
  ERROR_VARIABLE err
  RESULT_VARIABLE rc
  TIMEOUT 60)
if(NOT "${rc}" STREQUAL "0")
  message(FATAL_ERROR "quorix-replay: exit ${rc}; stderr: ${err}\nscript:\n${recording}")
endif()
string(REGEX MATCH "(^|\n)frame [^\n]* -> 1 " oneTouch "${transcript}")
if(oneTouch STREQUAL "")
  message(FATAL_ERROR "no frame with one touch in the transcript:\n${transcript}")
endif()

# With --profiles the panel streams its light profiles for the recording: both sides' reports.
execute_process(COMMAND ${RECORD} --virtual-panel --profiles --max-reports 140
  OUTPUT_VARIABLE profiles
  ERROR_VARIABLE err
  RESULT_VARIABLE rc
  TIMEOUT 60)
if(NOT "${rc}" STREQUAL "0")
  message(FATAL_ERROR "quorix-record --profiles: exit ${rc}; stderr: ${err}")
endif()
string(REGEX MATCH "(^|\n)(repeat [0-9]+ )?report 00 00 " left "${profiles}")
string(REGEX MATCH "(^|\n)(repeat [0-9]+ )?report 00 21 " right "${profiles}")
if(left STREQUAL "" OR right STREQUAL "")
  message(FATAL_ERROR "no profile reports of both sides in the recording:\n${profiles}")
endif()
