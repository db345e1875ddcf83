// Shared window behaviour.
