# Turns a file into a C++ source that defines `std::string_view FUNCTION()` over its bytes.
file(READ "${INPUT}" HEX_CONTENT HEX)
string(LENGTH "${HEX_CONTENT}" HEX_LENGTH)
math(EXPR BYTE_COUNT "${HEX_LENGTH} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," BYTES "${HEX_CONTENT}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" BYTES "${BYTES}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT_NAME}; do not edit.\n#include <string_view>\nnamespace tarsel {\nnamespace {\nconst unsigned char kData[] = {\n${BYTES}0x00};\n}\nstd::string_view ${FUNCTION}() { return {reinterpret_cast<const char*>(kData), ${BYTE_COUNT}}; }\n}  // namespace tarsel\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
