// The program's entry: parse the command line, pick the backend, run.
int main(int argc, char** argv) { return 0; }
