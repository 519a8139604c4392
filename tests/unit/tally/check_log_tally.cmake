# Runs the command-line program itself (under Wine for the Windows build) on a Shift-JIS
# ADIF log with a damaged record: the tally runs straight from the file, the damaged
# record is named on stderr, the QSO table is printed and the list is written.
# -DPROGRAM=... -DEMULATOR=... (empty natively) -DFIXTURES=... -DWORK=...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${FIXTURES}/list.scsv" "${FIXTURES}/log_sjis_chars.adi" DESTINATION "${WORK}")
execute_process(
  COMMAND ${EMULATOR} "${PROGRAM}" --excel --write list.scsv log_sjis_chars.adi
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT err MATCHES "log_sjis_chars.adi: line 4: record skipped: ")
  message(FATAL_ERROR "the damaged record was not named\nstderr: ${err}")
endif()
if(NOT out MATCHES "JA1CCC\t24/05/02\t09:05\t14.2\tSSB")
  message(FATAL_ERROR "no QSO table row for JA1CCC\nstdout: ${out}")
endif()
file(READ "${WORK}/list.scsv" list)
if(NOT list MATCHES "#01-004,n4,01,x,JA1CCC\\(3\\)")
  message(FATAL_ERROR "the list was not tallied from the log\n${list}")
endif()
file(REMOVE_RECURSE "${WORK}")
