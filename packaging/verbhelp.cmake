# Writes what `skylark-cli VERB --help` says as a section for help2man to include, so that the
# manual page carries the verb's own help word for word.
#   cmake -DCLI=skylark-cli -DVERB=download -DSECTION="DOWNLOAD OPTIONS" -DOUTPUT=FILE -P verbhelp.cmake
execute_process(COMMAND ${CLI} ${VERB} --help OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
# troff: a backslash is \e, and a line that starts with a dot or a quote would be a request.
string(REPLACE "\\" "\\e" text "${text}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
file(WRITE ${OUTPUT} "[${SECTION}]\n.nf\n${text}.fi\n")
