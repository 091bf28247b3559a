# cmake -DSCDOC=... -DSOURCE=page.scd -DOUTPUT=page.1 -P MakePage.cmake: page.1 (roff) and page.1.gz beside it.
execute_process(COMMAND ${SCDOC} INPUT_FILE ${SOURCE} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
# -n leaves the name and time out of the archive, so the package is the same at every build.
execute_process(COMMAND gzip -9nkf ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${OUTPUT}")
endif()
