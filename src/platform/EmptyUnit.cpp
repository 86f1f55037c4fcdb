// Keeps the game object library non-empty while its folders are still being filled.
