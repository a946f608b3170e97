# The index of the page's later package: the packager's metadata without its random id, so
# the same content gives the same bytes.
#   cmake -DMETADATA=<packager's .metadata> -DINDEX=<file to write> -P later_package_index.cmake
file(READ ${METADATA} metadata)
string(JSON index REMOVE "${metadata}" package_uuid)
file(WRITE ${INDEX} "${index}")
