// Entry of the program: command line, then the window or headless host.
int main() { return 0; }
