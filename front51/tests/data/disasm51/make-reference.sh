#!/bin/sh
# Writes allops.bin, an image that holds every 8051 opcode once, in order from address 0, each followed
# by its operand bytes ((opcode * 7 + 0x35) and (opcode * 13 + 0x81), low bytes, as many as it takes),
# and disassembles it with two outside disassemblers:
#   allops.d52    d52 -d (address and bytes in each line's comment)
#   allops.dis51  dis51 -l, started at every instruction
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instruction lengths by opcode, from the 8051 data book.
lengths=1231121111111111323112111111111132112211111111113211221111111111222322111111111122232211111111112223221111111111222123222222222222211322222222223221221111111111222111222222222222213333333333332221121111111111222113112222222212111211111111111211121111111111
LC_ALL=C awk -v lengths="$lengths" 'BEGIN {
    for (op = 0; op < 256; ++op) {
        n = substr(lengths, op + 1, 1)
        printf "%c", op
        if (n >= 2) printf "%c", (op * 7 + 53) % 256
        if (n >= 3) printf "%c", (op * 13 + 129) % 256
    }
}' > "$here/allops.bin"
entries=$(LC_ALL=C awk -v lengths="$lengths" 'BEGIN {
    for (op = 0; op < 256; ++op) { printf "%d ", at; at += substr(lengths, op + 1, 1) }
}')

cp "$here/allops.bin" "$work/allops.bin"
(cd "$work" && d52 -b -d allops > /dev/null)
cp "$work/allops.d52" "$here/allops.d52"

srec_cat "$here/allops.bin" -binary -o "$work/allops.hex" -intel -address-length=2
dis51 -l $entries < "$work/allops.hex" > "$here/allops.dis51" 2> /dev/null
