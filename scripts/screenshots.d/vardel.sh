# Vardel, the lexer-file editor: its dialog new and with the shipped ini/default.ini loaded, the
# section view, the help test, the unsaved-changes question and About.
run_tour Vardel
