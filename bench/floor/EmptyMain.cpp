// Does nothing: linked to the game's libraries, it is the floor of the game's launch.
int main() { return 0; }
