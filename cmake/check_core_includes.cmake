cmake_minimum_required(VERSION 3.25)
# Run with -DROOT=<source dir>. Fails when a file of the game core includes a header that is
# neither the project's own ("..." form) nor one of the C++ standard library's, and when a layer
# of the core reaches up: the rules (game/rules/) see neither the picture nor the frame loop, and
# the picture (render/) does not see the frame loop. Only the platform interface and its shared
# image code are below all three; no platform implementation is.
set(allowed algorithm array bit cassert charconv cmath cstddef cstdint cstdio cstdlib cstring
    functional iterator limits memory numeric optional span stdexcept string string_view
    type_traits utility vector)
file(GLOB_RECURSE core_files ${ROOT}/game/*.h ${ROOT}/game/*.cpp ${ROOT}/render/*.h
     ${ROOT}/render/*.cpp)
set(bad "")
foreach(file IN LISTS core_files)
  file(RELATIVE_PATH relative ${ROOT} ${file})
  if(relative MATCHES "^game/rules/")
    set(above "^(game/|render/)")
    set(own "^game/rules/")
  elseif(relative MATCHES "^render/")
    set(above "^game/")
    set(own "^(render|game/rules)/")
  else()
    set(above "^$")
    set(own "^(game|render)/")
  endif()
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "<([^>]+)>")
      if(NOT CMAKE_MATCH_1 IN_LIST allowed)
        list(APPEND bad "${relative}: ${line} (not a standard header)")
      endif()
    elseif(line MATCHES "\"([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      if(header MATCHES "^platform/[^/]+/")
        list(APPEND bad "${relative}: ${line} (a platform implementation)")
      elseif(header MATCHES "${above}" AND NOT header MATCHES "${own}")
        list(APPEND bad "${relative}: ${line} (a layer above)")
      endif()
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "The game core may include only its own and standard headers, each layer "
                      "only those of the layers below it:\n  ${text}")
endif()
