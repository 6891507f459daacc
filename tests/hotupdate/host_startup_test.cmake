# The headless host's start-up on a content tree of the user's own, built by tamsel-tool with a
# signing key of its own: the run completes and the module enters the scene named.
# Arguments: -DTOOL=tamsel-tool -DHOST=tamsel-host -DSRC=content/demo -DMAKE=cmake/DemoContent.cmake -DWORK=folder.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${TOOL} script keygen ${WORK}/own.key OUTPUT_FILE ${WORK}/own.pub RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "script keygen failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DTOOL=${TOOL} -DSRC=${SRC} -DOUT=${WORK}/content -DKEY=${WORK}/own.key -P ${MAKE}
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "content build failed")
endif()
file(COPY_FILE ${WORK}/own.pub ${WORK}/content/signing.pub)
execute_process(COMMAND ${HOST} --fast --seconds 0.5 --content ${WORK}/content --scene friend
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT out MATCHES "start-up: completed; the module is in the scene \"friend\"")
  message(FATAL_ERROR "tamsel-host --content exited ${code}:\n${out}\n${err}")
endif()
# Without the content's own key the assembly's signature is refused: the failure alert and exit 1.
file(REMOVE ${WORK}/content/signing.pub)
execute_process(COMMAND ${HOST} --fast --seconds 0.5 --content ${WORK}/content
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(code EQUAL 0 OR NOT out MATCHES "start-up: failed: [^\n]*Load HotScriptDll failed at signature")
  message(FATAL_ERROR "a foreign key did not fail the run (exit ${code}):\n${out}")
endif()
