# Runs tamsel-tool media on the fixture tone: the conversion and what the readers make of its
# input and output, then refused input, each with one error line and exit 1, and bad arguments.
# -DTOOL=<tamsel-tool> -DFIXTURES=<tests/media/fixtures> -DWORK=<scratch folder>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run expected_rc expected_out expected_err)
  execute_process(COMMAND ${TOOL} ${ARGN} ${input} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL expected_rc OR NOT out MATCHES "${expected_out}" OR NOT err MATCHES "${expected_err}")
    message(FATAL_ERROR "${ARGN}: exit ${rc}, stdout '${out}', stderr '${err}'")
  endif()
endfunction()

set(input "")
run(0 "^{\"channels\":1,\"rate\":16000,\"frames\":4000,\"seconds\":0.25,\"kbps\":64,\"bytes\":[0-9]+}\n$" "^$"
    media mp3 ${FIXTURES}/tone.wav ${WORK}/tone.mp3 --kbps 64)
set(input INPUT_FILE ${WORK}/tone.mp3)
run(0 "^{\"channels\":1,\"rate\":16000,\"frames\":4000,\"seconds\":0.25}\n$" "^$" media mp3-info)
set(input INPUT_FILE ${FIXTURES}/tone.wav)
run(0 "^{\"encoding\":\"pcm\",\"bits\":16,\"channels\":1,\"rate\":16000,\"frames\":4000,\"seconds\":0.25}\n$" "^$"
    media wav-info)

file(WRITE ${WORK}/avi.wav "RIFF1234AVI LIST")
set(input "")
run(1 "^$" "^tamsel-tool media: ${WORK}/avi.wav: WAV: not a WAVE form: the RIFF form is \"AVI \"\n$"
    media mp3 ${WORK}/avi.wav ${WORK}/avi.mp3)
if(EXISTS ${WORK}/avi.mp3)
  message(FATAL_ERROR "a refused WAV file left an MP3")
endif()
set(input INPUT_FILE ${WORK}/avi.wav)
run(1 "^$" "^tamsel-tool media: WAV: not a WAVE form[^\n]*\n$" media wav-info)
run(1 "^$" "^tamsel-tool media: MP3: no MPEG audio frame found in 16 bytes\n$" media mp3-info)
set(input "")
run(1 "^$" "^tamsel-tool media: cannot open ${WORK}/none.wav: No such file or directory\n$"
    media mp3 ${WORK}/none.wav ${WORK}/none.mp3)
run(1 "^$" "^tamsel-tool media: cannot create ${WORK}/no/such.mp3: No such file or directory\n$"
    media mp3 ${FIXTURES}/tone.wav ${WORK}/no/such.mp3)
run(2 "^$" "--kbps takes a whole number from 8 to 320, not \"fast\"" media mp3 ${FIXTURES}/tone.wav ${WORK}/x.mp3 --kbps fast)
run(2 "^$" "^usage: " media mp3 ${FIXTURES}/tone.wav)
