# A node with a trivial per-frame script.
extends Node

var n = 0


func _process(_delta):
	n += 1
