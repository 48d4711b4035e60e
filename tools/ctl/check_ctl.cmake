# quorix-ctl's command line, with no program running: --help lists the commands (exit 0); an
# unknown command lists them on standard error (exit 2); a known one says that no program runs
# (exit 1).
#   CTL      quorix-ctl
#   WORKDIR  scratch directory, used as XDG_RUNTIME_DIR
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})

function(run_ctl expected_rc stream pattern)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_RUNTIME_DIR=${WORKDIR}
    XDG_DATA_HOME=${WORKDIR}/data ${CTL} ${ARGN}
    INPUT_FILE /dev/null
    OUTPUT_VARIABLE ctl_stdout
    ERROR_VARIABLE ctl_stderr
    RESULT_VARIABLE rc
    TIMEOUT 30)
  if(NOT "${rc}" STREQUAL "${expected_rc}")
    message(FATAL_ERROR "quorix-ctl ${ARGN}: exit ${rc}, expected ${expected_rc}\n${ctl_stdout}${ctl_stderr}")
  endif()
  if(stream STREQUAL "stdout")
    set(text "${ctl_stdout}")
  else()
    set(text "${ctl_stderr}")
  endif()
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "quorix-ctl ${ARGN}: '${pattern}' not in its ${stream}:\n${text}")
  endif()
endfunction()

run_ctl(0 stdout "calibrate .*fine-tune .*shortcut-4 .*show .*service .*cancel .*quit .*check " --help)
run_ctl(2 stderr "unknown command 'recalibrate'.*set-system .*clear-shortcut " recalibrate)
run_ctl(2 stderr "Usage: quorix-ctl COMMAND")
run_ctl(1 stderr "Quorix is not running" calibrate)
run_ctl(1 stderr "Quorix is not running" 1007)
run_ctl(1 stderr "Quorix is not running" show)
# The stack check needs no program running; without a panel it says so (exit 2).
run_ctl(2 stderr "no panel is attached" check)
# The service records, newest first; none yet is no error.
run_ctl(0 stderr "no service records in .*/data/quorix/records" records)
file(COPY ${CMAKE_CURRENT_LIST_DIR}/../../tests/golden/nine_point_record.expect/
     DESTINATION ${WORKDIR}/data/quorix/records)
run_ctl(0 stdout
  "^2026-01-01T00:00:00Z  nine-point  stored  -  not-verified  .*/2026-01-01T00-00-00Z-nine-point.json\n$"
  records)
# A restore: a file that is no record ends with exit 2 before the question, nothing sent; an
# unanswered question (no input) restores nothing (exit 1).
file(WRITE ${WORKDIR}/foreign.json "{\"format\": \"other\", \"version\": 1}")
run_ctl(2 stderr "foreign.json: format: not a Quorix service record; nothing sent" restore
        ${WORKDIR}/foreign.json)
run_ctl(2 stderr "missing.json: No such file or directory" restore ${WORKDIR}/missing.json)
run_ctl(2 stderr "which record" restore --force)
file(WRITE ${WORKDIR}/record.json "{\"format\": \"quorix-service-record\", \"version\": 1, \"procedure\": \"fine-tune\", \"time\": \"2026-12-16T14:30:05Z\", \"panel\": {\"serial\": \"A1B2\"}, \"restore_reports\": [\"00f0020000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000\"]}")
run_ctl(2 stderr "record.json: host: missing; nothing sent" restore ${WORKDIR}/record.json)
run_ctl(1 stdout "nine-point calibration of 2026-01-01T00:00:00Z.*4 reports go to.*Restore\\? \\[y/N\\]"
        restore ${WORKDIR}/data/quorix/records/2026-01-01T00-00-00Z-nine-point.json)
# The visit for the restore's own record: each option takes a name (the question still comes).
run_ctl(2 stderr "unexpected argument '--technician'" restore
        ${WORKDIR}/data/quorix/records/2026-01-01T00-00-00Z-nine-point.json --technician)
run_ctl(1 stdout "Restore\\? \\[y/N\\]" restore --site "Harbour Clinic" --technician Ana
        ${WORKDIR}/data/quorix/records/2026-01-01T00-00-00Z-nine-point.json)
# The touch map: its arguments are checked before anything is looked at (exit 2).
run_ctl(0 stdout "  map \\[--screen NAME\\] \\[--persist\\] \\[--watch\\] \\| map --undo" --help)
run_ctl(2 stderr "unexpected argument '--sceen'" map --sceen RIGHT-1)
run_ctl(2 stderr "--undo takes no other option" map --undo --screen RIGHT-1)
