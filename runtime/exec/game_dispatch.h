// The program's dispatch table, generated from every translated library.
#pragma once

// Makes the generated table the one in force; the program calls it once at
// start-up, before glue_init.
void game_dispatch_install();
