// Shared helpers for test programs live beside this file.
