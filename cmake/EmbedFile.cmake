# cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DNAME=symbol -P EmbedFile.cmake: FILE's bytes as a C++ array
# `const unsigned char NAME[]` with `const std::size_t NAME_size`. A missing INPUT gives an empty one.
if(EXISTS "${INPUT}")
  file(READ "${INPUT}" hex HEX)
else()
  set(hex "")
endif()
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
if(size EQUAL 0)
  set(bytes "0")
endif()
file(WRITE "${OUTPUT}" "// Generated from ${INPUT} by cmake/EmbedFile.cmake.\n#include <cstddef>\n"
     "extern const unsigned char ${NAME}[] = {${bytes}};\nextern const std::size_t ${NAME}_size = ${size};\n")
