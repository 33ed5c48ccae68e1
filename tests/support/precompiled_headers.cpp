// Holds nothing of its own: its library only makes the Qt headers the tests share, precompiled.
