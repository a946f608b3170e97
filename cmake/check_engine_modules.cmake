# Fails when a file of the engine includes a module above its own. The modules, top to
# bottom: the widgets, particles and text draw with the render module; actions animate
# sprites; render, events and audio stand on the services (files, the store, HTTP), which
# stand on the core. The scene graph is the one named exception: a node runs actions,
# takes touches and submits its drawing, and the director owns those services, so
# Node.cpp, Director.cpp, Transition.cpp and LayerColor.cpp may include actions, events
# and render (and only those).
#   cmake -DDIR=<source>/engine -P check_engine_modules.cmake
cmake_policy(SET CMP0057 NEW)
set(modules ui particles text actions render events audio services core)
set(scene_graph_files core/Node.cpp core/Director.cpp core/Transition.cpp core/LayerColor.cpp)
set(scene_graph_reaches actions events render)

set(offences "")
foreach(base include/engine src)
  file(GLOB_RECURSE files RELATIVE ${DIR}/${base} ${DIR}/${base}/*.h ${DIR}/${base}/*.cpp)
  foreach(f ${files})
    string(REGEX MATCH "^[^/]+" module "${f}")
    if(module STREQUAL f OR NOT module IN_LIST modules)
      list(APPEND offences "${base}/${f}: not inside a module folder (${modules})")
      continue()
    endif()
    list(FIND modules ${module} own_level)
    file(STRINGS ${DIR}/${base}/${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
      # Public headers as "engine/<module>/...", private ones as "<module>/...".
      string(REGEX REPLACE "^engine/" "" inner "${target}")
      string(REGEX MATCH "^[^/]+" to "${inner}")
      if(to STREQUAL inner OR NOT to IN_LIST modules)
        continue()
      endif()
      list(FIND modules ${to} to_level)
      if(to_level LESS own_level)
        if(f IN_LIST scene_graph_files AND to IN_LIST scene_graph_reaches)
          continue()
        endif()
        list(APPEND offences "${base}/${f}: includes ${target}, above ${module}/")
      endif()
    endforeach()
  endforeach()
endforeach()
if(offences)
  list(JOIN offences "\n  " text)
  message(FATAL_ERROR "Includes that point up the engine's modules:\n  ${text}")
endif()
