# bkbin.exe end to end on Windows: converts a plain file named with a
# backslash path, sets the load address of the result in place, and converts
# it back, checking the bytes after each step; then records a program whose
# tape name is a device name with an extension and reads it back into a file
# whose stem got its '_'.
# cmake -DBKBIN=<bkbin.exe> [-DEMULATOR=<wine>] -DWORK=<empty folder to use> -P bkbin_under_windows.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/sub")
file(WRITE "${WORK}/sub/prog.txt" "ABC")

function(run_bkbin)
    execute_process(COMMAND ${EMULATOR} "${BKBIN}" ${ARGN}
                    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "bkbin ${ARGN} gave ${status}\n${output}${errors}")
    endif()
endfunction()

function(expect_bytes path expected)
    file(READ "${WORK}/${path}" actual HEX)
    if(NOT actual STREQUAL expected)
        message(FATAL_ERROR "${path} holds ${actual}, expected ${expected}")
    endif()
endfunction()

# Address 1000 (octal) is 0x0200, the length 3; both little-endian before "ABC".
run_bkbin(convert -a 1000 "sub\\prog.txt")
expect_bytes(sub/prog.bin "00020300414243")
run_bkbin(set-address -a 177777 ".\\sub\\prog.bin")
expect_bytes(sub/prog.bin "ffff0300414243")
file(REMOVE "${WORK}/sub/prog.txt")
run_bkbin(convert "sub/prog.bin")
expect_bytes(sub/prog "414243")

# "nul.txt" on tape: "nul.txt.bin" would be the device NUL on Windows.
run_bkbin(wav -n nul.txt "sub/prog.bin")
run_bkbin(unwav "sub/prog.wav")
expect_bytes(sub/nul_.txt.bin "ffff0300414243")
