# tamsel-host --room: the reference room scene loads on the demo content, its root makes the
# managers, the walls' and chairs' models go under their colliders, the seat buttons are listed
# with their states, and the local room server's member table after each scripted request is the one
# the seed gives (the initial list holds one member with --seed 1 and two with --seed 3); a run
# with the same seed prints the same tables; a seed that is no number is a usage error.
# -DHOST=<tamsel-host>
function(room_run seed out_var)
  execute_process(COMMAND ${HOST} --fast --room --seed ${seed} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "tamsel-host --room --seed ${seed}: exit ${rc}: ${err}\n${out}")
  endif()
  string(REGEX MATCHALL "room: [^\n]*" lines "${out}")
  list(JOIN lines "\n" room)
  set(${out_var} "${room}" PARENT_SCOPE)
endfunction()

function(expect room)
  foreach(text ${ARGN})
    string(FIND "${room}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "tamsel-host --room: output lacks '${text}':\n${room}")
    endif()
  endforeach()
endfunction()

set(head "room:   id  name         chair  last  act                  speech         sent  pending  received")
room_run(1 one)
expect("${one}" "room: scene loaded" "room: the root has made the managers; target frame rate 60"
       "room: seat layout \"AudioRoom_Bak\": 20 seats" "room: placing 21 models under Environment\nroom: models placed"
       "room: members after init: 1 in the room, 0 leaving\n${head}\nroom:    0  机器人-1        0     0  SITDOWN_IDLE         CANNOT_SPEECH     0        0         0\n"
       "room: members after enter: 2 in the room, 0 leaving\n${head}\nroom:    0  机器人-1        0     0  SITDOWN_IDLE         CANNOT_SPEECH     0        0         0\nroom:    1  机器人-2        1     1  MOVING               CANNOT_SPEECH     0        0         0\n"
       "room: models placed\nroom: seat buttons: 20\nroom:   seat 0 label - Idle icon -\n"
       "room:   seat 19 label - Idle icon -\nroom: request init"
       "room:    1  机器人-2        2     1  MOVING               CANNOT_SPEECH     0        0         0\nroom: request talk"
       "room: members after gift: 2 in the room, 0 leaving\n${head}\nroom:    0  机器人-1        0     0  SITDOWN_IDLE         SPEECHING         1        1         0\nroom:    1  机器人-2        2     1  MOVING               CANNOT_SPEECH     0        0         1\n"
       "room: script done")
room_run(3 three)
expect("${three}"
       "room: members after init: 2 in the room, 0 leaving\n${head}\nroom:    0  机器人-1        0     0  SITDOWN_IDLE         CANNOT_SPEECH     0        0         0\nroom:    1  机器人-2        1     1  SITDOWN_IDLE         CANNOT_SPEECH     0        0         0\n"
       "room: members after gift: 3 in the room, 0 leaving\n${head}\nroom:    0  机器人-1        0     0  SITDOWN_IDLE         SPEECHING         1        1         0\nroom:    1  机器人-2        1     1  SITDOWN_IDLE         CANNOT_SPEECH     0        0         0\nroom:    2  机器人-3        3     2  MOVING               CANNOT_SPEECH     0        0         1\n")
room_run(3 again)
if(NOT again STREQUAL three)
  message(FATAL_ERROR "tamsel-host --room --seed 3 printed other tables the second time:\n${three}\n---\n${again}")
endif()
execute_process(COMMAND ${HOST} --room --seed three RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--seed three: not a whole number")
  message(FATAL_ERROR "tamsel-host --seed three: exit ${rc}: ${err}")
endif()
