# Quorbel on a project that builds an sdcc program: the main window with a coloured C source, the
# output window after a failed build, the tree bar and each dialog. It starts in a folder of its
# own with the shipped ini files, its settings naming the project as the start project.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$SCREENSHOT_BIN/ini" "$work/ini"
mkdir -p "$work/blink" "$work/config"

cat > "$work/blink/main.c" <<'EOF'
/* blink: toggles P1.0 with a delay between, counting the blinks. */
#include <8051.h>

#define DELAY_COUNT 0x7FFF

static unsigned int blinks;    // how often the LED went on

void delay(unsigned int count)
{
    while (count--)
        ;
}

void main(void)
{
    const char *name = "blink";
    char mark = '*';
    for (;;) {
        P1_0 = !P1_0;
        if (P1_0)
            blinks++;
        delay(DELAY_COUNT);
    }
}
EOF
cat > "$work/blink/bad.c" <<'EOF'
void main(void)
{
    undefined_counter = 1;
}
EOF
cp "$work/blink/main.c" "$work/blink/ok.c"

cat > "$work/blink/blink.ide" <<EOF
[PROJ]
Version=1.00.000
ProjName=blink
FileMask=C-Files (*.c;*.h)|all Files (*.*)
ProjDir=$work/blink/
LexFile=sdcc.ini
[TOOLS]
ToolName_1=sdcc build
ToolCmd_1=sdcc
ToolParam_1=-mmcs51 --debug -o "%Path" "%Path%Title.%Ext"
ToolMainfile_1=
ToolUpdateDocs_1=1
ToolName_2=make
ToolCmd_2=make
ToolParam_2=-C %ProjDir
ToolMainfile_2=
ToolUpdateDocs_2=1
ToolName_3=
ToolCmd_3=
ToolParam_3=
ToolMainfile_3=
ToolUpdateDocs_3=0
[FILES]
count=3
file_1=$work/blink/main.c
file_2=$work/blink/ok.c
file_3=$work/blink/bad.c
EOF

cat > "$work/Quorbel.ini" <<EOF
[Settings]
defToolFile=tool.tdf
defLexFile=default.ini
startPrjFile=$work/blink/blink.ide
FontSize=11
FontName=DejaVu Sans Mono
valid=1
[SearchWord]
Word0=P1_0
Word1=delay
Word2=blinks
EOF

(cd "$work" && XDG_CONFIG_HOME="$work/config" run_tour Quorbel)
