# Builds the demo app's content from content/demo with tamsel-tool (cmake -P, at build time):
#
#   OUT/packaged/  the app's packaged data folder: AppChannelConfig.txt (channel-config write),
#                  InPackageABs.txt and InPackageABs/<bundle> for each bundle it lists
#   OUT/remote/    the content server's tree: aa/neice/debug/Common/Android/ holds the common
#                  catalog catalog_V1.0.json, its hash and the bundles (content build), from
#                  content/demo/remote with the signed script assembly (script pack) and the
#                  configuration tables (tables write) added
#
# Arguments: -DTOOL=tamsel-tool -DSRC=content/demo -DOUT=folder -DKEY=signing key file.
# The new tree is made beside OUT and moved in whole; a failed step leaves OUT as it was.
cmake_minimum_required(VERSION 3.25)

set(stage ${OUT}.stage)
set(catalog_folder ${stage}/remote/aa/neice/debug/Common/Android)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/packaged/InPackageABs)
file(COPY ${SRC}/remote/ DESTINATION ${stage}/remote-src)

function(run what)
  cmake_parse_arguments(ARG "" "INPUT;OUTPUT" "COMMAND" ${ARGN})
  set(redirects)
  if(ARG_INPUT)
    list(APPEND redirects INPUT_FILE ${ARG_INPUT})
  endif()
  if(ARG_OUTPUT)
    list(APPEND redirects OUTPUT_FILE ${ARG_OUTPUT})
  endif()
  execute_process(COMMAND ${ARG_COMMAND} ${redirects} RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "demo content: ${what} failed: ${error}")
  endif()
endfunction()

# The script assembly, enciphered and signed with the build tree's key.
set(scripts ${stage}/remote-src/base_scripts)
run("script pack" COMMAND ${TOOL} script pack ${SRC}/scripts/HotScript.lua --sign ${KEY}
    --sig-out ${scripts}/HotScriptDll.sig.bytes OUTPUT ${scripts}/HotScriptDll.bytes)

# The configuration tables, one asset per table.
file(GLOB tables ${SRC}/tables/*.json)
foreach(table ${tables})
  get_filename_component(name ${table} NAME_WE)
  run("tables write ${name}" COMMAND ${TOOL} tables write INPUT ${table}
      OUTPUT ${stage}/remote-src/base_config/Assets/ExportConfigs/${name}.txt)
endforeach()

run("content build" COMMAND ${TOOL} content build ${stage}/remote-src ${catalog_folder} --id common
    --name catalog_V1.0)

# The packaged data folder: the channel configuration and the packaged copies of the bundles
# the list names (the same bytes as the remote ones, so their hashes match the catalog).
run("channel-config write" COMMAND ${TOOL} channel-config write INPUT ${SRC}/packaged/channel-config.json
    OUTPUT ${stage}/packaged/AppChannelConfig.txt)
file(COPY ${SRC}/packaged/InPackageABs.txt DESTINATION ${stage}/packaged)
file(STRINGS ${SRC}/packaged/InPackageABs.txt packaged_bundles)
foreach(bundle ${packaged_bundles})
  string(STRIP "${bundle}" bundle)
  if(bundle STREQUAL "")
    continue()
  endif()
  file(COPY_FILE ${catalog_folder}/${bundle}.bundle ${stage}/packaged/InPackageABs/${bundle})
endforeach()

file(REMOVE_RECURSE ${stage}/remote-src ${OUT})
file(RENAME ${stage} ${OUT})
file(TOUCH ${OUT}/built.stamp)
