# Runs at install time: writes the launcher with the program of the tree being installed,
# so the entry starts the copy under whatever prefix `cmake --install --prefix` chose.
# Expects TAVREL_DESKTOP_TEMPLATE, TAVREL_DESKTOP_BUILD_DIR (where it is written first),
# TAVREL_BINDIR and TAVREL_DATADIR (GNUInstallDirs' own).
foreach(kind BINDIR DATADIR)
  if(IS_ABSOLUTE "${TAVREL_${kind}}")
    set(${kind} "${TAVREL_${kind}}")
  else()
    set(${kind} "${CMAKE_INSTALL_PREFIX}/${TAVREL_${kind}}")
  endif()
endforeach()
set(program "${BINDIR}/tavrel")
# The program as one quoted argument of Exec: a backslash, '"', '`' and '$' are escaped for
# the quoting and the escape again for the string value; '%' would start a field code.
set(quoted "${program}")
string(REPLACE "\\" "\\\\\\\\" quoted "${quoted}")
string(REPLACE "\"" "\\\\\"" quoted "${quoted}")
string(REPLACE "`" "\\\\`" quoted "${quoted}")
string(REPLACE "$" "\\\\$" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(TAVREL_DESKTOP_EXEC "\"${quoted}\"")
set(generated "${TAVREL_DESKTOP_BUILD_DIR}/tavrel.desktop")
configure_file("${TAVREL_DESKTOP_TEMPLATE}" "${generated}" @ONLY)
file(INSTALL DESTINATION "${DATADIR}/applications" TYPE FILE FILES "${generated}")
