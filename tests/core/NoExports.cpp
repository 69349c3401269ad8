// A shared object that is not a driver plug-in: it lacks both entry points.
extern "C" int TvoNotAPlugin() {
    return 0;
}
