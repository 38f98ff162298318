# Runs the chart tool and checks its header, its row count and a few known rows.
execute_process(COMMAND ${TOOL} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ostrel-voicings exited with ${rc}")
endif()

string(REPLACE "\n" ";" lines "${out}")
list(FILTER lines EXCLUDE REGEX "^$")
list(LENGTH lines count)
# Header plus 12 roots x 18 flavors x 3 string sets x 4 inversions x 2 flat choices.
if(NOT count EQUAL 5185)
    message(FATAL_ERROR "expected 5185 lines, got ${count}")
endif()

list(GET lines 0 header)
set(expected_header "root\tflavor\tstringSet\tinversion\tuseFlats\ttitle")
foreach(p 0 1 2 3)
    string(APPEND expected_header "\tp${p}_string\tp${p}_fret\tp${p}_tone\tp${p}_name")
endforeach()
if(NOT header STREQUAL expected_header)
    message(FATAL_ERROR "unexpected header: ${header}")
endif()

# Rows are nested root, flavor, string set, inversion, flat choice: row index = (((r*18+f)*3+s)*4+i)*2+u + 1.
function(expect_row index expected)
    list(GET lines ${index} row)
    if(NOT row STREQUAL expected)
        message(FATAL_ERROR "line ${index}: got\n  ${row}\nexpected\n  ${expected}")
    endif()
endfunction()
# C maj7, A-string drop-2, root position.
expect_row(9 "0\t0\t1\t0\t0\tCmaj7\t1\t3\t0\tC\t2\t5\t2\tG\t3\t4\t3\tB\t4\t5\t1\tE")
# G7 third inversion on the low E string: the octave retry puts it at 13, 12, 12, 12.
expect_row(3055 "7\t1\t0\t3\t0\tG7\t0\t13\t3\tF\t2\t12\t2\tD\t3\t12\t0\tG\t4\t12\t1\tB")
# Gb min7 with flats, D-string drop-2, root position.
expect_row(2658 "6\t2\t2\t0\t1\tGbmin7\t2\t4\t0\tGb\t3\t6\t2\tDb\t4\t5\t3\tFb\t5\t5\t1\tBbb")

# A progression led by the nearest shape: ii-V-I on the A string over the whole neck.
execute_process(COMMAND ${TOOL} --progression "Dmin7 G7 Cmaj7" --bass-string A --start-inversion 0 --frets 1-17
    OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ostrel-voicings --progression exited with ${rc}")
endif()
string(REPLACE "\n" ";" lines "${out}")
list(FILTER lines EXCLUDE REGEX "^$")
list(LENGTH lines count)
if(NOT count EQUAL 4)
    message(FATAL_ERROR "expected a header and 3 chords, got ${count} lines:\n${out}")
endif()
list(GET lines 0 header)
if(NOT header STREQUAL expected_header)
    message(FATAL_ERROR "unexpected progression header: ${header}")
endif()
expect_row(1 "2\t2\t1\t0\t0\tDmin7\t1\t5\t0\tD\t2\t7\t2\tA\t3\t5\t3\tC\t4\t6\t1\tF")
expect_row(2 "7\t1\t1\t2\t0\tG7\t1\t5\t2\tD\t2\t5\t0\tG\t3\t4\t1\tB\t4\t6\t3\tF")
expect_row(3 "0\t0\t1\t0\t0\tCmaj7\t1\t3\t0\tC\t2\t5\t2\tG\t3\t4\t3\tB\t4\t5\t1\tE")

# A chord with no place in the region is named, and the status says so.
execute_process(COMMAND ${TOOL} --progression "Cmaj7 G7" --frets 14-17
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0 OR NOT err MATCHES "G7 has no shape on the A string within frets 14 to 17")
    message(FATAL_ERROR "a refused progression exited with ${rc}: ${err}")
endif()
execute_process(COMMAND ${TOOL} --progression "Dm7 G13" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 2 OR NOT err MATCHES "\"G13\"")
    message(FATAL_ERROR "an unreadable chord exited with ${rc}: ${err}")
endif()
execute_process(COMMAND ${TOOL} --progression "Dm7" --frets 9-3 OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 2)
    message(FATAL_ERROR "frets 9-3 were taken: ${rc}")
endif()

# Every set: the original three, then E A D G drop-2, A . G B E drop-3, E A . G B and A D . B E drop-2&4. Rows are
# nested as above with 7 sets: index = (((r*18+f)*7+s)*4+i)*2+u + 1.
execute_process(COMMAND ${TOOL} --all-sets OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ostrel-voicings --all-sets exited with ${rc}")
endif()
string(REPLACE "\n" ";" lines "${out}")
list(FILTER lines EXCLUDE REGEX "^$")
list(LENGTH lines count)
if(NOT count EQUAL 12097)
    message(FATAL_ERROR "expected 12097 lines with --all-sets, got ${count}")
endif()
# The original sets' rows are the chart's: C maj7 on the A string, root position.
expect_row(9 "0\t0\t1\t0\t0\tCmaj7\t1\t3\t0\tC\t2\t5\t2\tG\t3\t4\t3\tB\t4\t5\t1\tE")
# C maj7, A-string drop-3, root position: x 3 x 4 5 3.
expect_row(33 "0\t0\t4\t0\t0\tCmaj7\t1\t3\t0\tC\t3\t4\t3\tB\t4\t5\t1\tE\t5\t3\t2\tG")
# C maj7, low-E drop-2&4, root position: 8 10 x 9 12 x.
expect_row(41 "0\t0\t5\t0\t0\tCmaj7\t0\t8\t0\tC\t1\t10\t2\tG\t3\t9\t1\tE\t4\t12\t3\tB")

execute_process(COMMAND ${TOOL} --progression "Dmin7 G7 Cmaj7" --bass-string A --voicing drop3
    OUTPUT_VARIABLE out RESULT_VARIABLE rc)
string(REPLACE "\n" ";" lines "${out}")
list(FILTER lines EXCLUDE REGEX "^$")
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "--voicing drop3 exited with ${rc}")
endif()
expect_row(3 "0\t0\t4\t0\t0\tCmaj7\t1\t3\t0\tC\t3\t4\t3\tB\t4\t5\t1\tE\t5\t3\t2\tG")
execute_process(COMMAND ${TOOL} --progression "Dmin7" --bass-string D --voicing drop3
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 2 OR NOT err MATCHES "no drop-3 shapes have their bass on the D string")
    message(FATAL_ERROR "drop-3 from the D string exited with ${rc}: ${err}")
endif()
