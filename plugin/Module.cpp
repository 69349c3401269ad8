// The shared object's own translation unit: the entry points themselves live
// in the plug-in library (Exports.cpp) and are pulled in by the link.
