# The floors of Classes/, top to bottom, and what a file on each may include. The floor
# check keeps the game's includes to this table, and the docs' tables are checked against it.
set(floors shell stage room rescue menus items app)
set(allowed_shell  shell stage room rescue menus items app)
set(allowed_stage  stage room items app)
set(allowed_room   room items app)
set(allowed_rescue rescue items app)
set(allowed_menus  menus items app)
set(allowed_items  items app)
set(allowed_app    app)
