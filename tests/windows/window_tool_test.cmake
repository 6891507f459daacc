# Runs tamsel-tool window tree on the shipped templates, a missing one and a bad side file.
# -DTOOL=<tamsel-tool> -DRESOURCES=<packaged resources> -DWORK=<scratch folder>
execute_process(COMMAND ${TOOL} window tree --resources ${RESOURCES} CommonLoading/Window_CommonAlert
  OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Window_CommonAlert/Root/BtnRoot_Mode2 \\(inactive\\)\n"
   OR NOT out MATCHES "Window_CommonAlert/Root/BtnRoot_Mode1/ConfirmBtn \\[button\\]\n"
   OR NOT out MATCHES "Window_CommonAlert/Root/Title text=\"Title\"\n")
  message(FATAL_ERROR "alert tree: exit ${rc}, stderr '${err}', stdout:\n${out}")
endif()

execute_process(COMMAND ${TOOL} window tree --resources ${RESOURCES} CommonLoading/Window_None
  OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err STREQUAL "tamsel-tool window tree: no template CommonLoading/Window_None in ${RESOURCES}\n"
   OR NOT out STREQUAL "")
  message(FATAL_ERROR "missing template: exit ${rc}, stderr '${err}', stdout '${out}'")
endif()

file(MAKE_DIRECTORY ${WORK}/CommonLoading)
file(WRITE ${WORK}/CommonLoading/Window_X.template "{\"name\": \"Window_X\", \"children\": [{\"name\": \"Tip\"}]}")
file(WRITE ${WORK}/CommonLoading/Window_X.ui.json "{\"Tip\": [{\"type\": \"Text\", \"fields\": {\"fontSize\": \"big\"}}]}")
execute_process(COMMAND ${TOOL} window tree --resources ${WORK} CommonLoading/Window_X
  OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err STREQUAL "tamsel-tool window tree: node Tip Text: field fontSize is not a number\n")
  message(FATAL_ERROR "bad side file: exit ${rc}, stderr '${err}', stdout '${out}'")
endif()

file(WRITE ${WORK}/CommonLoading/Window_Y.template "{\"name\": 7}")
execute_process(COMMAND ${TOOL} window tree --resources ${WORK} CommonLoading/Window_Y
  OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "^tamsel-tool window tree: packaged resource CommonLoading/Window_Y: ")
  message(FATAL_ERROR "bad template: exit ${rc}, stderr '${err}'")
endif()
