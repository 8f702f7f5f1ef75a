# Writes the slider's test folder DIR: 100 empty page files (one with an upper-case
# suffix), files and a folder that are no pages, and contents whose chapters start
# on pages 1, 10 and 20.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR}/data/textbook/101-102.swf)
foreach(page RANGE 1 99)
    string(LENGTH "${page}" digits)
    math(EXPR zeros "3 - ${digits}")
    string(REPEAT "0" ${zeros} pad)
    file(TOUCH ${DIR}/data/textbook/${pad}${page}-${pad}${page}.swf)
endforeach()
file(TOUCH ${DIR}/data/textbook/100-100.SWF ${DIR}/data/textbook/abc.swf ${DIR}/data/textbook/1-2.swf)
file(WRITE ${DIR}/data/content.xml
    "<content>\n"
    "  <chapter id=\"1\" caption=\"Alpha\" startpage=\"1\"/>\n"
    "  <chapter id=\"2\" caption=\"Beta\" startpage=\"10\"/>\n"
    "  <chapter id=\"3\" caption=\"Gamma\" startpage=\"20\"/>\n"
    "</content>\n")
