# Fails when a file of the game includes a folder above its own floor.
# The folders of Classes/ are floors: the shell on top; the screens (the stage hosts the room;
# the rescue and the menus stand alone); the items of a run; the services and the shared
# building kit at the ground. A screen never builds another screen itself: it goes through
# the door in app/, whose openers for each screen the shell installs at launch.
#   cmake -DDIR=<source>/Classes -P check_floors.cmake
cmake_policy(SET CMP0057 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/floors.cmake)
# The Java side's interfaces (platform/java) are below every floor.
set(java_headers JavaBridge.h NativeEntryPoints.h AdSdkBridge.h NendInterstitialModule.h)

set(offences "")
file(GLOB_RECURSE files RELATIVE ${DIR} ${DIR}/*.h ${DIR}/*.cpp)
foreach(f ${files})
  string(REGEX MATCH "^[^/]+" floor "${f}")
  if(floor STREQUAL f OR NOT floor IN_LIST floors)
    list(APPEND offences "${f}: not inside a floor folder (${floors})")
    continue()
  endif()
  file(STRINGS ${DIR}/${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
    if(target MATCHES "^engine/" OR target IN_LIST java_headers)
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" to "${target}")
    if(to STREQUAL target)
      list(APPEND offences "${f}: \"${target}\" does not name its folder")
    elseif(NOT to IN_LIST allowed_${floor})
      list(APPEND offences "${f}: includes ${target}, above or beside ${floor}/")
    endif()
  endforeach()
endforeach()
if(offences)
  list(JOIN offences "\n  " text)
  message(FATAL_ERROR "Includes that break the floors of Classes/:\n  ${text}")
endif()
