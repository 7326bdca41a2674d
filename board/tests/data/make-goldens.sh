#!/bin/sh
# Writes the expected standard output of portload on the simulated board, checked by hand against the
# tool's texts. Run from this folder with the bin folder of a build: ./make-goldens.sh ../../../build/default/bin
bin=$1
FERRULE_PORT_DEVICE=sim "$bin/portload" upload.bin 1 1 > portload-upload.txt
FERRULE_PORT_DEVICE=sim "$bin/portload" r 2 > portload-reset.txt
"$bin/portload" > portload-usage.txt
