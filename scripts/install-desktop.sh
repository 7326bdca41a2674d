#!/bin/sh
# Makes Debrix51 open command files (*.dbr, any case) from the file manager: installs its desktop
# entry, its icon and the command files' MIME type for this user. The program must be on the PATH (or give
# its folder as the first argument).
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
data=${XDG_DATA_HOME:-$HOME/.local/share}
mkdir -p "$data/applications" "$data/mime/packages" "$data/icons/hicolor/scalable/apps"
if [ -n "$1" ]; then
    sed "s|^Exec=Debrix51|Exec=$1/Debrix51|" "$here/front51/ui/desktop/Debrix51.desktop" > "$data/applications/Debrix51.desktop"
else
    cp "$here/front51/ui/desktop/Debrix51.desktop" "$data/applications/Debrix51.desktop"
fi
cp "$here/front51/ui/desktop/debrix51.svg" "$data/icons/hicolor/scalable/apps/debrix51.svg"
cp "$here/front51/ui/desktop/debrix-command.xml" "$data/mime/packages/debrix-command.xml"
update-mime-database "$data/mime"
if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database "$data/applications"
fi
if command -v xdg-mime >/dev/null 2>&1; then
    xdg-mime default Debrix51.desktop application/x-debrix-command
fi
echo "Debrix51 now opens *.dbr files."
