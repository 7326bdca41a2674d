#!/bin/sh
# Assembles forms.asm (every 8051 instruction form, one line each, from address 0) with as31 and with
# sdas8051 and keeps the code bytes of each as a binary image beside it:
#   forms.as31.bin, forms.sdas.bin
# forms.asm writes hex numbers with an "h" suffix (as31 would read a leading 0 as octal otherwise);
# sdas8051 gets the same lines with 0x prefixes, each after an .org with the address as31 listed for it
# (its linker mis-relocates branches to plain numbers in one long absolute area).
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{ printf '\t.org 0\n'; cat "$here/forms.asm"; } > "$work/forms.asm"
(cd "$work" && as31 -l -Fhex -Oforms_as31.hex forms.asm)
srec_cat "$work/forms_as31.hex" -intel -o "$here/forms.as31.bin" -binary

awk 'BEGIN { print "\t.area CSEG (ABS)" }
     /^[0-9A-F][0-9A-F][0-9A-F][0-9A-F]:/ {
         source = substr($0, 29); sub(/^[ \t]+/, "", source)
         if (source == "" || source ~ /^\.org/) next
         print "\t.org 0x" substr($0, 1, 4)
         print "\t" source
     }' "$work/forms.lst" |
    sed -e 's/\b\([0-9][0-9A-Fa-f]*\)h\b/0x\1/g' > "$work/forms_sdas.asm"
(cd "$work" && sdas8051 -o forms_sdas.rel forms_sdas.asm && sdld -i forms_sdas.ihx forms_sdas.rel > /dev/null)
srec_cat "$work/forms_sdas.ihx" -intel -o "$here/forms.sdas.bin" -binary
