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
