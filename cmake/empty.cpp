// Placeholder source of a subsystem library that has no code yet.
