// Filled in with the pool component.
